#pragma once

#include <string>
#include <utility>

#include "platform/Error.hpp"

namespace mavrelund::ContainerBReader {

// The reader's own refusals of a project text.
class ReadError : public Error {
  public:
    enum class Case {
        invalidTextEncoding,
        invalidProjectBay,
        invalidProjectPitchMode,
        // A text without a "<REAPER_PROJECT" header line is not a project at all.
        missingProjectHeader,
    };

    static ReadError invalidTextEncoding() { return ReadError(Case::invalidTextEncoding, {}); }
    static ReadError invalidProjectBay(std::string reason) {
        return ReadError(Case::invalidProjectBay, std::move(reason));
    }
    static ReadError invalidProjectPitchMode() {
        return ReadError(Case::invalidProjectPitchMode, {});
    }
    static ReadError missingProjectHeader() { return ReadError(Case::missingProjectHeader, {}); }

    Case errorCase() const { return case_; }
    // Why the project bay was refused; empty for the other cases.
    const std::string& reason() const { return reason_; }

  private:
    ReadError(Case errorCase, std::string reason)
        : Error(describe(errorCase, reason)), case_(errorCase), reason_(std::move(reason)) {}

    static std::string describe(Case errorCase, const std::string& reason) {
        switch (errorCase) {
            case Case::invalidTextEncoding:
                return "The RPP project is not valid UTF-8 text.";
            case Case::invalidProjectBay:
                return "Invalid Reaper Project Bay: " + reason;
            case Case::invalidProjectPitchMode:
                return "Invalid DEFPITCHMODE: expected finite numeric arguments.";
            case Case::missingProjectHeader:
                return "The RPP project has no REAPER_PROJECT header line.";
        }
        return {};
    }

    Case case_;
    std::string reason_;
};

}  // namespace mavrelund::ContainerBReader
