#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTimebaseMode.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace mavrelund {

// Adds to `counter` the clip's own timebase when it diverges from `trackMode`, and each take
// other than the active one whose clip's timebase diverges (one level of takes only). An
// absent or inherit mode never diverges.
void countTimebaseOverrides(const QVXNestedClip& clip, QVXTimebaseMode trackMode,
                            std::int64_t& counter);

// One entry for every track whose timebase behaviour `target` loses.
std::vector<QVXSession::TimebaseEntry> validateTimebases(const QVXSession& session,
                                                         std::string_view target);

}  // namespace mavrelund
