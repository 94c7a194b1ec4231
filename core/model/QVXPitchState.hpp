#pragma once

#include "core/model/QVXAudioNativeFamily.hpp"
#include "platform/FieldList.hpp"

#include <optional>
#include <vector>

namespace mavrelund {

// Whether a clip's pitch shift is in effect, with the source family's own components.
struct QVXPitchState {
    struct Native {
        QVXAudioNativeFamily family = QVXAudioNativeFamily::ptx;
        // As the family stores them: two values for "ptx", one for "rpp" and "steinberg".
        std::vector<double> values;

        bool operator==(const Native&) const = default;
    };

    bool active = false;
    std::optional<Native> native;

    bool operator==(const QVXPitchState&) const = default;
};
MAVRELUND_FIELDS(QVXPitchState::Native, family, values)
MAVRELUND_FIELDS(QVXPitchState, active, native)

}  // namespace mavrelund
