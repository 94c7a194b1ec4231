#pragma once

#include "platform/FieldList.hpp"

#include <string>

namespace mavrelund {

// How the Pro Tools target's MIDI region projection treated one MIDI window.
struct QVXMIDIPTXWindowDiagnostic {
    enum class Severity { info, error };

    Severity severity = Severity::info;
    std::string message;

    bool operator==(const QVXMIDIPTXWindowDiagnostic&) const = default;
};
MAVRELUND_FIELDS(QVXMIDIPTXWindowDiagnostic, severity, message)

}  // namespace mavrelund
