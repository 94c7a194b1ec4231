#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// One raw knot of a source flat pan lane. The value may lie far outside -100...100; a NaN
// value never equals anything.
struct QVXFlatPanCurvePoint {
    std::int64_t position = 0;
    double value = 0.0;
    // Carried through unchanged; 1 marks a segment that holds its value to the next knot.
    std::int64_t shape = 0;

    bool operator==(const QVXFlatPanCurvePoint&) const = default;
};
MAVRELUND_FIELDS(QVXFlatPanCurvePoint, position, value, shape)

// The source's own knots of a flat (stereo) pan whose values leave the range a pan curve can
// hold, with the law that turns them into the session's curves.
struct QVXFlatPanSourceState {
    enum class Law {
        // Native Pro Tools knots: integral values from -32768 to 32767, shape 0, clamped
        // point by point.
        ptKnotClamp,
        // Raw values of any size, saturated at -100 and 100 with the crossing points added.
        saturateRaw,
    };

    Law law = Law::ptKnotClamp;
    std::optional<std::vector<QVXFlatPanCurvePoint>> left;
    std::optional<std::vector<QVXFlatPanCurvePoint>> right;
    // A balance control driving both lanes; only with `saturateRaw`.
    std::optional<std::vector<QVXFlatPanCurvePoint>> balance;

    bool operator==(const QVXFlatPanSourceState&) const = default;
};
MAVRELUND_FIELDS(QVXFlatPanSourceState, law, left, right, balance)
MAVRELUND_ENUM_RAW(QVXFlatPanSourceState::Law,
                   {QVXFlatPanSourceState::Law::ptKnotClamp, "ptKnotClamp"},
                   {QVXFlatPanSourceState::Law::saturateRaw, "saturateRaw"})

}  // namespace mavrelund
