#pragma once

#include "core/messages/UserMessageProvidingError.hpp"
#include "core/model/QVXSteinbergUnresolvedInsertOwner.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <string>

namespace mavrelund {

// Plug-in input (side-chain) routing that a target would change: the conversion stops.
// Insert-rack evidence the reader failed to attach is a fault of the program, and the user
// is told so; the other case has no message of its own.
class QVXPluginInputRoutingError final : public Error, public UserMessageProvidingError {
  public:
    enum class Case { unsupportedTarget, unresolvedSteinbergInsertOwner };

    // A send feeds a plug-in input and the target cannot write such routing.
    static QVXPluginInputRoutingError unsupportedTarget(std::string target, std::string sourceTrack,
                                                        std::int64_t sendSlot);
    // A track still carries Cubase/Nuendo insert-rack evidence that the reader failed to
    // attach to it.
    static QVXPluginInputRoutingError unresolvedSteinbergInsertOwner(
        std::string target, std::string track, QVXSteinbergUnresolvedInsertOwner::Reason reason);

    Case errorCase() const { return case_; }
    const std::string& target() const { return target_; }
    // `unsupportedTarget` only.
    const std::string& sourceTrack() const { return track_; }
    std::int64_t sendSlot() const { return sendSlot_; }
    // `unresolvedSteinbergInsertOwner` only.
    const std::string& track() const { return track_; }
    QVXSteinbergUnresolvedInsertOwner::Reason reason() const { return reason_; }

    UserMessage userMessage() const override;
    bool presentsUserMessage() const override;

    bool operator==(const QVXPluginInputRoutingError& other) const;

  private:
    QVXPluginInputRoutingError(Case errorCase, std::string target, std::string track,
                               std::int64_t sendSlot,
                               QVXSteinbergUnresolvedInsertOwner::Reason reason);

    Case case_;
    std::string target_;
    std::string track_;
    std::int64_t sendSlot_ = 0;
    QVXSteinbergUnresolvedInsertOwner::Reason reason_ =
        QVXSteinbergUnresolvedInsertOwner::Reason::ownerMismatch;
};

}  // namespace mavrelund
