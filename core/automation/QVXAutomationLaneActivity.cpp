#include "core/automation/QVXAutomationLaneActivity.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXTrack.hpp"

namespace mavrelund {
namespace {

bool isActive(const std::optional<QVXInactiveAutomation>& inactive, QVXAutomationLaneKind kind) {
    return !inactive || !inactive->lanes.contains(kind);
}

}  // namespace

bool isAutomationLaneActive(const QVXTrack& track, QVXAutomationLaneKind kind) {
    return isActive(track.inactiveAutomation, kind);
}

bool isAutomationLaneActive(const QVXSend& send, QVXAutomationLaneKind kind) {
    return isActive(send.inactiveAutomation, kind);
}

}  // namespace mavrelund
