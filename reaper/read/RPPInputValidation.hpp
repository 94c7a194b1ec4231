#pragma once

#include <string>

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageProvidingError.hpp"
#include "core/messages/UserMessageReadFailure.hpp"
#include "platform/Error.hpp"
#include "reaper/read/RPPProject.hpp"

// The check a freshly read project passes before it is handed over: its tempo, offset and
// tempo map must survive the integer conversion of later stages.
namespace mavrelund::RPPInputValidation {

// A read number that cannot be converted. what() is "Invalid Reaper project value at " + path
// + ": " + reason.
class InvalidNumber : public Error, public UserMessageProvidingError {
  public:
    enum class Reason { mustBeFinite, outsideConversionRange, mustBeGreaterThanZero };

    InvalidNumber(std::string path, Reason reason, UserMessageReadFailure failure);

    // Where the value sits, e.g. "$.tempoEnvelope[3].bpm".
    const std::string& path() const { return path_; }
    Reason reasonCase() const { return reason_; }
    // "must be finite", "is outside the supported conversion range" or "must be greater than
    // zero".
    std::string reason() const;
    const UserMessageReadFailure& failure() const { return failure_; }

    UserMessage userMessage() const override { return failure_.userMessage(); }

  private:
    std::string path_;
    Reason reason_;
    UserMessageReadFailure failure_;
};

// Throws InvalidNumber for the first of the project tempo, the project offset and the tempo
// map's positions and tempos that fails; never changes the project.
void validate(const RPPProject& project);

// Throws InvalidNumber ("must be finite", kind invalid, the given field) when `value` is
// infinite or not a number.
void requireFinite(double value, const std::string& path, UserMessageReadFailure::Field field);

}  // namespace mavrelund::RPPInputValidation
