#pragma once

#include "platform/Bytes.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A Cubase/Nuendo plug-in insert exactly as the project stores it, so that a Cubase/Nuendo
// target can write it back without loss: both VST3 states, the activation field and the
// automation with the exact stored bits of every point.
struct QVXSteinbergInsertSource {
    enum class AutomationTimeDomain {
        // Musical ticks, 480 per quarter note.
        ppq480,
        seconds,
    };

    // One automation point with receipts of its stored bits: the double pattern of
    // `position` and the single-precision pattern of `value`. The two factories keep the
    // values and the receipts consistent.
    struct AutomationPoint {
        double position = 0;
        // Normalised parameter value, 0 to 1, never more precise than single precision
        // when made by a factory.
        double value = 0;
        std::uint64_t positionBits = 0;
        std::uint32_t valueBits = 0;

        // `position` unchanged; `value` rounded to single precision (to nearest, ties to
        // even; beyond the single range to infinity) and widened back.
        static AutomationPoint fromPositionValue(double position, double value);
        // The values the receipts stand for.
        static AutomationPoint fromBits(std::uint64_t positionBits, std::uint32_t valueBits);

        // NaN positions or values compare unequal, also to themselves.
        bool operator==(const AutomationPoint&) const = default;
    };

    struct AutomationLane {
        std::uint32_t parameterID = 0;
        AutomationTimeDomain timeDomain = AutomationTimeDomain::ppq480;
        // The project's bytes before the points, kept for a byte-exact write-back.
        Bytes basisPrefix;
        // Not empty, positions never decreasing (checked by the validation, not here).
        std::vector<AutomationPoint> points;
        bool active = false;

        AutomationLane() = default;
        // Mind the argument order: points before the basis prefix, unlike the fields.
        AutomationLane(std::uint32_t parameterID, AutomationTimeDomain timeDomain,
                       std::vector<AutomationPoint> points, Bytes basisPrefix, bool active);

        bool operator==(const AutomationLane&) const = default;
    };

    // The insert's VST3 class identifier (32 upper-case hexadecimal characters), "-" and a
    // decimal instance number.
    std::string instanceIdentifier;
    // A positive unsigned 64-bit number in canonical decimal text, or empty.
    std::string sourcePluginReceipt;
    // The owning insert's `state` holds the same bytes.
    Bytes componentState;
    Bytes controllerState;
    // 0 or 1.
    std::int64_t activeField = 0;
    std::optional<std::uint32_t> bypassParameterID;
    std::vector<AutomationLane> automation;

    bool operator==(const QVXSteinbergInsertSource&) const = default;
};
MAVRELUND_ENUM_RAW(QVXSteinbergInsertSource::AutomationTimeDomain,
                   {QVXSteinbergInsertSource::AutomationTimeDomain::ppq480, "ppq480"},
                   {QVXSteinbergInsertSource::AutomationTimeDomain::seconds, "seconds"})
MAVRELUND_FIELDS(QVXSteinbergInsertSource::AutomationPoint, position, value, positionBits,
                 valueBits)
MAVRELUND_FIELDS(QVXSteinbergInsertSource::AutomationLane, parameterID, timeDomain, basisPrefix,
                 points, active)
MAVRELUND_FIELDS(QVXSteinbergInsertSource, instanceIdentifier, sourcePluginReceipt, componentState,
                 controllerState, activeField, bypassParameterID, automation)

}  // namespace mavrelund
