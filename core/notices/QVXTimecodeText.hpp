#pragma once

#include <optional>
#include <string>

namespace mavrelund {

// A time as a timecode text "HH:MM:SS:FF" (";" before the frames with drop frame); hours
// are not wrapped at 24. Absent seconds give "24:00:00:00". The frame rate is rounded half
// away from zero to at least 1. Outside the range its callers use (a time that is not finite
// or whose frame count does not fit 64 bits) the answer is "24:00:00:00" as well; a frame
// rate that is not finite counts as 1.
std::string timecodeText(std::optional<double> seconds, bool dropFrame, double frameRate);

}  // namespace mavrelund
