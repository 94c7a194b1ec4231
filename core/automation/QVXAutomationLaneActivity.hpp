#pragma once

#include "core/model/QVXInactiveAutomation.hpp"

namespace mavrelund {

struct QVXTrack;
struct QVXSend;

// Whether a lane of the owner plays: true unless the owner's inactive set names it. Writers
// ask before they write a lane.
bool isAutomationLaneActive(const QVXTrack& track, QVXAutomationLaneKind kind);
bool isAutomationLaneActive(const QVXSend& send, QVXAutomationLaneKind kind);

}  // namespace mavrelund
