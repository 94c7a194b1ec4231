#pragma once

#include "core/model/DAWFormat.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTimebaseMode.hpp"

#include <cstdint>
#include <vector>

namespace mavrelund {

// Adds to `counter` the clip's own timebase when it diverges from `trackMode`, and each take
// other than the active one whose clip's timebase diverges (one level of takes only). An
// absent or inherit mode never diverges.
void countTimebaseOverrides(const QVXNestedClip& clip, QVXTimebaseMode trackMode,
                            std::int64_t& counter);

// One entry for every track whose timebase behaviour `target` loses; none for REAPER, which
// keeps them all.
std::vector<QVXSession::TimebaseEntry> validateTimebases(const QVXSession& session,
                                                         DAWFormat target);

}  // namespace mavrelund
