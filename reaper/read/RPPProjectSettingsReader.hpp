#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/Bytes.hpp"
#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::ContainerBReader {

// Reads the body of the "<REAPER_PROJECT" block, the cursor on the line after the header:
// project-wide settings and the blocks that sit directly in the project. Throws
// ReadError::Case::invalidProjectPitchMode, the project bay's refusal and cancellation.
void parseProject(RPPLineCursor& cursor, RPPProject& project);

// The decoded payload of a "<RECORD_CFG" block (cursor on the line after it), or none with
// the diagnostic that says why.
std::pair<std::optional<Bytes>, std::optional<std::string>> readRecordingConfig(
    RPPLineCursor& cursor);

}  // namespace mavrelund::ContainerBReader
