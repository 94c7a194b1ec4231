#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::ContainerBReader {

// A marker or region boundary from the tokens of a "MARKER" line (key word included); none
// without a converting number and position.
std::optional<RPPMarker> parseMarker(const std::vector<std::string_view>& tokens);

// Reads the project's extension block, the cursor on the line after "<EXTENSIONS", keeping
// the track notes in `project.trackNotes`; every other sub-block is skipped.
void parseExtensions(RPPLineCursor& cursor, RPPProject& project);

}  // namespace mavrelund::ContainerBReader
