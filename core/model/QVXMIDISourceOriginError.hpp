#pragma once

#include "platform/Error.hpp"

#include <string>

namespace mavrelund {

// A MIDI source coordinate that moving the source to start at 0 could not compute.
class QVXMIDISourceOriginError final : public Error {
  public:
    enum class Case { overflow };

    // `field` names the coordinate, such as "note tick" or "placement sample offset".
    static QVXMIDISourceOriginError overflow(std::string sourceID, std::string field);

    Case errorCase() const { return case_; }
    const std::string& sourceID() const { return sourceID_; }
    const std::string& field() const { return field_; }

    bool operator==(const QVXMIDISourceOriginError& other) const {
        return case_ == other.case_ && sourceID_ == other.sourceID_ && field_ == other.field_;
    }

  private:
    QVXMIDISourceOriginError(Case errorCase, std::string sourceID, std::string field);

    Case case_;
    std::string sourceID_;
    std::string field_;
};

}  // namespace mavrelund
