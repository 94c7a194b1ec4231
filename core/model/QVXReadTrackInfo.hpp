#pragma once

#include "core/model/QVXTimebaseMode.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <optional>
#include <string>

namespace mavrelund {

// The facts an import adapter reads about a source track beside its clips and fades.
struct QVXReadTrackInfo {
    // The source's texts for the track type and channel format.
    std::optional<std::string> type;
    std::optional<std::string> format;
    // Absent when the source does not say.
    std::optional<bool> isTickBased;
    std::optional<QVXTimebaseMode> timebaseMode;

    // Reads the object form: "type" and "format" (texts), "isTickBased" (boolean) and
    // "timebaseMode" (one of the timebase raw values, exactly). Every key is optional; a
    // missing or null key leaves its field absent and unknown keys are ignored. Throws
    // QVXError at the JSON path (under `path`) of the first bad member.
    static QVXReadTrackInfo fromJSON(const JSONValue& json, const std::string& path = "$");

    bool operator==(const QVXReadTrackInfo&) const = default;
};
MAVRELUND_FIELDS(QVXReadTrackInfo, type, format, isTickBased, timebaseMode)

}  // namespace mavrelund
