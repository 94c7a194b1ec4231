#pragma once

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::ContainerBReader {

// Reads a project bay block, the cursor on the line after "<PROJBAY", appending to the
// project's retained sources and items. A bay whose structure is broken refuses the whole
// project with ReadError::Case::invalidProjectBay.
void parseProjectBay(RPPLineCursor& cursor, RPPProject& project);

}  // namespace mavrelund::ContainerBReader
