#pragma once

// Declares the keyed-coding template `decodeKeyed` that every model record specialises.
#include "core/model/QVXFadeCurve.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <string>

namespace mavrelund {

// One clip-gain envelope point as a reader found it: a timeline position and a level.
struct ClipGainBreakpoint {
    std::int64_t positionSamples = 0;
    double db = 0.0;

    bool operator==(const ClipGainBreakpoint&) const = default;
};
MAVRELUND_FIELDS(ClipGainBreakpoint, positionSamples, db)

// Read from an object with the required keys "positionSamples" and "db"; throws QVXError
// (missingField, typeMismatch, invalidValue) under `path`.
template <>
ClipGainBreakpoint decodeKeyed<ClipGainBreakpoint>(const JSONValue& value, const std::string& path);

}  // namespace mavrelund
