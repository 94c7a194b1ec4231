#include "core/model/QVXMIDISourceOriginError.hpp"

#include <utility>

namespace mavrelund {

QVXMIDISourceOriginError::QVXMIDISourceOriginError(Case errorCase, std::string sourceID,
                                                   std::string field)
    : Error("MIDI source '" + sourceID + "' cannot normalize " + field +
            ": the coordinate exceeds the supported integer range."),
      case_(errorCase),
      sourceID_(std::move(sourceID)),
      field_(std::move(field)) {}

QVXMIDISourceOriginError QVXMIDISourceOriginError::overflow(std::string sourceID,
                                                            std::string field) {
    return QVXMIDISourceOriginError(Case::overflow, std::move(sourceID), std::move(field));
}

}  // namespace mavrelund
