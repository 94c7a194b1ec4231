#pragma once

#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace mavrelund {

// One automation point as a reader collects it, before the common read assembly turns the
// points of a lane into a track lane.
struct QVXReadAutomationPoint {
    // The value as the source shows it to a user: a number or a text.
    struct AutoValue {
        std::variant<double, std::string> value;

        static AutoValue double_(double number) { return {number}; }
        static AutoValue string(std::string text) { return {std::move(text)}; }

        // Reads one JSON value: a number gives a number, a text a text, and any other kind
        // (true, false, an array, an object) the number 0 without an error.
        static AutoValue fromJSON(const JSONValue& json);

        // The number the value stands for: a number as it is, the text "-inf" minus
        // infinity, any other text parsed as a whole as a floating-point number (decimal,
        // hexadecimal, infinity and NaN forms, no leading white space), else 0.
        double doubleValue() const;

        bool operator==(const AutoValue&) const = default;
    };

    // Timeline position in samples.
    std::int64_t pos = 0;
    // The value as the source stores it.
    std::optional<std::int64_t> raw;
    std::optional<AutoValue> human;
    // The value normalised by the source.
    std::optional<double> norm;

    // Reads the object form: "pos" (required integer), "raw" (integer), "human" (number or
    // text) and "norm" (number); other keys are ignored, a missing or null key leaves its
    // field absent. Throws QVXError at the JSON path (under `path`) of the first bad member.
    static QVXReadAutomationPoint fromJSON(const JSONValue& json, const std::string& path = "$");

    bool operator==(const QVXReadAutomationPoint&) const = default;
};
MAVRELUND_FIELDS(QVXReadAutomationPoint, pos, raw, human, norm)

// One pan point as a reader collects it: -100 hard left to 100 hard right.
struct QVXReadPanPoint {
    std::int64_t positionSamples = 0;
    std::int64_t panValue = 0;

    bool operator==(const QVXReadPanPoint&) const = default;
};
MAVRELUND_FIELDS(QVXReadPanPoint, positionSamples, panValue)

// One mute point as a reader collects it.
struct QVXReadMutePoint {
    std::int64_t positionSamples = 0;
    bool muted = false;

    bool operator==(const QVXReadMutePoint&) const = default;
};
MAVRELUND_FIELDS(QVXReadMutePoint, positionSamples, muted)

}  // namespace mavrelund
