#include "core/model/QVXPluginInputRoutingError.hpp"

#include "core/messages/UserMessageKey.hpp"

#include <limits>
#include <utility>

namespace mavrelund {
namespace {

// The send slot is shown counted from 1; the largest slot still prints correctly.
std::string slotFromOne(std::int64_t slot) {
    if (slot == std::numeric_limits<std::int64_t>::max()) {
        return std::to_string(static_cast<std::uint64_t>(slot) + 1U);
    }
    return std::to_string(slot + 1);
}

std::string describe(QVXPluginInputRoutingError::Case errorCase, const std::string& target,
                     const std::string& track, std::int64_t sendSlot,
                     QVXSteinbergUnresolvedInsertOwner::Reason reason) {
    if (errorCase == QVXPluginInputRoutingError::Case::unsupportedTarget) {
        return "Track '" + track + "' send slot " + slotFromOne(sendSlot) +
               " feeds a plug-in sidechain input. " + target +
               " sidechain routing is not implemented yet; conversion stopped to avoid changing "
               "the mix.";
    }
    return "Track '" + track + "' has unresolved Steinberg insert-rack evidence (" +
           std::string(toRaw(reason)) + "). " + target +
           " conversion stopped to avoid silently emitting an incomplete insert chain.";
}

}  // namespace

QVXPluginInputRoutingError::QVXPluginInputRoutingError(
    Case errorCase, std::string target, std::string track, std::int64_t sendSlot,
    QVXSteinbergUnresolvedInsertOwner::Reason reason)
    : Error(describe(errorCase, target, track, sendSlot, reason)),
      case_(errorCase),
      target_(std::move(target)),
      track_(std::move(track)),
      sendSlot_(sendSlot),
      reason_(reason) {}

QVXPluginInputRoutingError QVXPluginInputRoutingError::unsupportedTarget(std::string target,
                                                                         std::string sourceTrack,
                                                                         std::int64_t sendSlot) {
    return QVXPluginInputRoutingError(Case::unsupportedTarget, std::move(target),
                                      std::move(sourceTrack), sendSlot,
                                      QVXSteinbergUnresolvedInsertOwner::Reason::ownerMismatch);
}

QVXPluginInputRoutingError QVXPluginInputRoutingError::unresolvedSteinbergInsertOwner(
    std::string target, std::string track, QVXSteinbergUnresolvedInsertOwner::Reason reason) {
    return QVXPluginInputRoutingError(Case::unresolvedSteinbergInsertOwner, std::move(target),
                                      std::move(track), 0, reason);
}

UserMessage QVXPluginInputRoutingError::userMessage() const {
    return UserMessage(UserMessageKey::internal_failed, "", "", 1, UserMessageTarget::proTools);
}

bool QVXPluginInputRoutingError::presentsUserMessage() const {
    return case_ == Case::unresolvedSteinbergInsertOwner;
}

bool QVXPluginInputRoutingError::operator==(const QVXPluginInputRoutingError& other) const {
    if (case_ != other.case_ || target_ != other.target_ || track_ != other.track_)
        return false;
    if (case_ == Case::unsupportedTarget)
        return sendSlot_ == other.sendSlot_;
    return reason_ == other.reason_;
}

}  // namespace mavrelund
