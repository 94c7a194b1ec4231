#pragma once

// The exact curve descriptions a fade can carry beside its plain shape numbers: the
// source's own curve, a native Pro Tools curve slot, knot geometry, and the two linked
// curves of a crossfade. The records accept any value; the checks before encoding and the
// wire-shape check enforce the ranges.

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A fade curve in the source application's (REAPER's) own terms.
struct QVXFadeSourceCurve {
    // Fractional families exist (1.5).
    double family = 0;
    double curvature = 0;
    // The raw numbers of the source's fade description, in source order.
    std::optional<std::vector<double>> rawFields;
    std::optional<bool> newParameters;

    bool operator==(const QVXFadeSourceCurve&) const = default;
};
MAVRELUND_FIELDS(QVXFadeSourceCurve, family, curvature, rawFields, newParameters)

// The source curves of the two sides of a transition.
struct QVXTransitionSourceCurves {
    QVXFadeSourceCurve outgoing;
    QVXFadeSourceCurve incoming;

    bool operator==(const QVXTransitionSourceCurves&) const = default;
};
MAVRELUND_FIELDS(QVXTransitionSourceCurves, outgoing, incoming)

// A slot of the native Pro Tools fade catalogue.
struct QVXCurveSlot {
    std::uint8_t family = 0;
    std::uint8_t kind = 0;
    std::int16_t value = 0;
    std::uint8_t mirrorKind = 0;
    std::int16_t mirrorValue = 0;

    bool operator==(const QVXCurveSlot&) const = default;
};
MAVRELUND_FIELDS(QVXCurveSlot, family, kind, value, mirrorKind, mirrorValue)

// An explicit curve given by knots over an interval of samples.
struct QVXFadeGeometry {
    struct Point {
        double positionSamples = 0;
        double value = 0;

        bool operator==(const Point&) const = default;
    };

    double startSamples = 0;
    double endSamples = 0;
    // "linear", "equal_power", "spline" or "damped_spline".
    std::string interpolation;
    std::vector<Point> points;
    // Two intervals: first to second and third to fourth number.
    std::vector<double> frame;
    std::optional<double> overlapFraction;

    bool operator==(const QVXFadeGeometry&) const = default;
};
MAVRELUND_FIELDS(QVXFadeGeometry::Point, positionSamples, value)
MAVRELUND_FIELDS(QVXFadeGeometry, startSamples, endSamples, interpolation, points, frame,
                 overlapFraction)

// One complete curve of a fade or of one side of a crossfade. The curve spans
// `startFraction` to 1 - `endTrimFraction` of the fade.
struct QVXFadeCurve {
    double startFraction = 0;
    double endTrimFraction = 0;
    std::optional<std::string> curveSlope;
    double shape = 0;
    double curvature = 0;
    // Whether the source gave `curvature` rather than it being assumed.
    bool curvatureIsKnown = false;
    std::optional<double> rppFamily;
    // True marks a curve that stays at unity gain: no curve parameters, no geometry. Its
    // keyed form is {"unity": true} alone, and false never survives a round trip.
    std::optional<bool> unity;
    std::optional<QVXFadeGeometry> geometry;

    bool operator==(const QVXFadeCurve&) const = default;
};
MAVRELUND_FIELDS(QVXFadeCurve, startFraction, endTrimFraction, curveSlope, shape, curvature,
                 curvatureIsKnown, rppFamily, unity, geometry)

// The two curves of a crossfade and how they are linked.
struct QVXCrossfadeCurves {
    // "none", "equal_gain" or "equal_power".
    std::string linkMode;
    QVXFadeCurve outgoing;
    QVXFadeCurve incoming;

    bool operator==(const QVXCrossfadeCurves&) const = default;
};
MAVRELUND_FIELDS(QVXCrossfadeCurves, linkMode, outgoing, incoming)

// Which side of a crossfade a clip's copy of it belongs to.
enum class QVXCrossfadeSide { outgoing, incoming };
MAVRELUND_ENUM_RAW(QVXCrossfadeSide, {QVXCrossfadeSide::outgoing, "outgoing"},
                   {QVXCrossfadeSide::incoming, "incoming"})

// Keyed reading: each record from a JSON object keyed by its field names, the QVX codec's
// object where the document has one (the curve slot, an array there, is an object here).
// Optional fields are read as absent when missing (or null); every other key is required.
// Decoding throws QVXError at the first problem, under `path` ("$" when not given): missingField
// for a missing required key, typeMismatch for a value of the wrong JSON type, invalidValue for an
// integer outside its field's width or a number no double holds. Unknown keys are ignored.
template <class Record>
Record decodeKeyed(const JSONValue& value, const std::string& path = "$");

template <>
QVXFadeSourceCurve decodeKeyed<QVXFadeSourceCurve>(const JSONValue&, const std::string&);
template <>
QVXTransitionSourceCurves decodeKeyed<QVXTransitionSourceCurves>(const JSONValue&,
                                                                 const std::string&);
template <>
QVXCurveSlot decodeKeyed<QVXCurveSlot>(const JSONValue&, const std::string&);
template <>
QVXFadeGeometry decodeKeyed<QVXFadeGeometry>(const JSONValue&, const std::string&);
template <>
QVXFadeGeometry::Point decodeKeyed<QVXFadeGeometry::Point>(const JSONValue&, const std::string&);
template <>
QVXFadeCurve decodeKeyed<QVXFadeCurve>(const JSONValue&, const std::string&);
template <>
QVXCrossfadeCurves decodeKeyed<QVXCrossfadeCurves>(const JSONValue&, const std::string&);

}  // namespace mavrelund
