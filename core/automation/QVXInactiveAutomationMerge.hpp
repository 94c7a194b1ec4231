#pragma once

#include "core/model/QVXInactiveAutomation.hpp"

#include <set>

namespace mavrelund {

struct QVXTrack;
struct QVXSend;

// Combines the two builds a reader makes of an owner with switched-off lanes: `base` holds
// what plays, `full` every lane as if it played (only its volume, mute, pan, panR and
// panSourceState are read). A lane that the full build carries and the base does not play
// takes the full build's points, is marked inactive, and an absent static companion is
// filled with the value that plays. Everything else is the base's.
QVXTrack mergingInactiveAutomation(const QVXTrack& base, const QVXTrack& full,
                                   const std::set<QVXAutomationLaneKind>& explicitlyInactive,
                                   bool fillPanStatics);

// The same for a send; a send has no static mute and always fills its pan statics.
QVXSend mergingInactiveAutomation(const QVXSend& base, const QVXSend& full,
                                  const std::set<QVXAutomationLaneKind>& explicitlyInactive);

}  // namespace mavrelund
