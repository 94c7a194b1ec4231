#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSourceReadIssue.hpp"

#include <cstdint>
#include <vector>

namespace mavrelund {

// A clip's source coordinates (source-in, source window length, gain breakpoint positions)
// count samples of the session rate R on the session clock, and samples of the file itself
// on the file's native clock (rate r). With k = R / r a native position p is p * k on the
// session clock.

// Whether the clip plays its file sample for sample at the session rate: both rates at
// least 1, pitch neither preserved nor shifted, and `playRate` exactly R / r in doubles.
bool playsAtNativeRate(const QVXNestedClip& clip, std::int64_t sessionRate, std::int64_t fileRate);

// The clip moved from its file's native clock to the session clock: source window and gain
// positions times k, play rate times k. Unchanged when k is exactly 1. A gain envelope that
// no longer fits is dropped with one "Clip gain" warning appended to `issues`; every other
// problem throws QVXError invalidValue ("clip.sourceClock", "clip.exactSourceDurationSamples"
// or "clip.playRate") and leaves `issues` alone.
QVXNestedClip convertedToSessionClock(const QVXNestedClip& clip, std::int64_t sessionRate,
                                      std::int64_t fileRate,
                                      std::vector<QVXSourceReadIssue>& issues);

// The opposite direction: source window and gain positions divided by k, play rate 1.
// Unchanged when k is exactly 1 and the clip holds no fractional source-in or exact gain.
QVXNestedClip convertedToNativeClock(const QVXNestedClip& clip, std::int64_t sessionRate,
                                     std::int64_t fileRate,
                                     std::vector<QVXSourceReadIssue>& issues);

}  // namespace mavrelund
