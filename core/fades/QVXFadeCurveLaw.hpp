#pragma once

// The law of fade curves: how a REAPER fade curve (shape family, curvature and, with the new
// fade parameters, a shape triple) becomes gain samples, how gain samples map to Pro Tools
// native curve slots, and the way back to the nearest REAPER curve. Pure functions over
// built-in gain tables that are decoded once, on first use, and then only read, so every
// operation may run on any thread. None throws: an absent result means the law has no curve
// for the arguments.
//
// Gain curves are gains (0 silent, 1 unity) at evenly spaced positions across the fade: 21
// at k/20 or 101 at k/100. "Fade-in orientation" rises from 0 to 1; a fade-out is the time
// mirror of the fade-in with the negated curvature (and, with the new fade parameters, the
// negated shape).

#include "core/model/QVXFadeCurve.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund::QVXFadeCurveLaw {

// One curve of the REAPER table, and the result of the nearest-curve searches.
struct ReaperCurve {
    // Compared by exact equality (1.1, 1.5, 5.1 and 5.5 are families of their own).
    double family = 0;
    // -1...1; 0 for new-parameters curves.
    double curvature = 0;
    // The shape triple followed by 1, 0, 0.
    std::vector<double> tail;
    // The shape is given by the tail, not by family and curvature.
    bool newParameters = false;
    // 21 gains in fade-in orientation.
    std::vector<double> g;
    // Set only when a native slot beyond the native table had to be computed analytically.
    bool analyticExtrapolation = false;

    // A JSON object keyed by the field names.
    JSONValue toJSON() const;
    // Every key but "analyticExtrapolation" (absent means false) is required. Throws
    // QVXError under `path` for a missing key or a value of the wrong type.
    static ReaperCurve fromJSON(const JSONValue& value, const std::string& path = "$");

    bool operator==(const ReaperCurve&) const = default;
};
MAVRELUND_FIELDS(ReaperCurve, family, curvature, tail, newParameters, g, analyticExtrapolation)

// Where a set of gain samples came from.
enum class SampleProvenance { analytic, measuredSource21, measuredNative101 };
MAVRELUND_ENUM_RAW(SampleProvenance, {SampleProvenance::analytic, "analytic"},
                   {SampleProvenance::measuredSource21, "measuredSource21"},
                   {SampleProvenance::measuredNative101, "measuredNative101"})

// Gains in time order.
struct GainSamples {
    std::vector<double> values;
    SampleProvenance provenance = SampleProvenance::analytic;

    bool operator==(const GainSamples&) const = default;
};
MAVRELUND_FIELDS(GainSamples, values, provenance)

// One curve of a native table.
struct NativeCurve {
    // 1 or 2 in the tables.
    std::uint8_t family = 0;
    // 0 or 1 in the tables.
    std::uint8_t kind = 0;
    // The bending value.
    std::int16_t value = 0;
    // 101 gains in the built-in tables, 21 in the reduced ones.
    std::vector<double> g;

    JSONValue toJSON() const;
    // All four keys are required; throws QVXError under `path`.
    static NativeCurve fromJSON(const JSONValue& value, const std::string& path = "$");

    bool operator==(const NativeCurve&) const = default;
};
MAVRELUND_FIELDS(NativeCurve, family, kind, value, g)

// A curve a projection may choose within one native family and kind.
struct ProjectionCandidate {
    std::vector<double> g;
    std::int16_t value = 0;

    bool operator==(const ProjectionCandidate&) const = default;
};
MAVRELUND_FIELDS(ProjectionCandidate, g, value)

// ---- REAPER curves and gain samples ----

// The shape triple of a REAPER fade line: fields 7...9 (the fade's own) or 10...12 (the
// automatic fade's), chosen by the fade's own length (field 1) and automatic length (field
// 2); [1, 0, 0] when there are fewer than 13 fields.
std::vector<double> tailParameters(const std::optional<std::vector<double>>& rawFields,
                                   bool automatic);

// 21 gains in fade-in orientation; `curvature` is the fade-in-equivalent curvature (already
// negated for a fade-out). None for a tail without six values, a curvature outside -1...1,
// and curves the table does not bracket.
std::optional<std::vector<double>> reaperGains(const std::vector<double>& tail, bool newParameters,
                                               double family, double curvature);

// The gain curve of a REAPER fade in time order: 101 analytic samples where the analytic law
// covers the curve, otherwise the 21 samples of the table.
std::optional<GainSamples> gainSamples(const std::optional<std::vector<double>>& rawFields,
                                       std::optional<bool> newParameters, bool fadeOut,
                                       bool automatic, double family, double curvature);

// Positions k/(n - 1) of n gains. A single gain sits at the fade's start, position 0.
std::vector<double> samplePositions(const std::vector<double>& gains);

// The greatest value <= x and the least value >= x among `values`; none when x lies outside
// them or is not a number.
std::optional<std::pair<double, double>> bracket(double x, const std::vector<double>& values);

// The table's gains for a family, tail and flag, interpolated linearly in curvature.
std::optional<std::vector<double>> measuredReaperGains(const std::vector<double>& tail,
                                                       bool newParameters, double family,
                                                       double curvature);

// The REAPER table, in its fixed order (searches take the first match).
const std::vector<ReaperCurve>& reaperGainTable();

// ---- Native curve slots ----

// 21 gains of a slot in time order, interpolated in value from the reduced tables. Family 3
// reads as family 2. None for a kind other than 0 or 1 and values beyond the table.
std::optional<std::vector<double>> nativeGains(const QVXCurveSlot& slot, bool fadeOut);
// The same from the full tables: 101 gains.
std::optional<GainSamples> nativeGainSamples(const QVXCurveSlot& slot, bool fadeOut);

// The slot nearest to 21 finite gains in fade-in orientation (for a fade-out, its mirrored
// curve), searching families 1 then 2 (only those in `allowedFamilies` when given), kinds 0
// then 1, values ascending; the first of equal error wins.
std::optional<QVXCurveSlot> projectToNativeSlot(
    const std::vector<double>& samples, bool fadeOut,
    const std::optional<std::set<std::uint8_t>>& allowedFamilies);

// The slot of a REAPER fade: a fixed equivalent where one exists, else the projection.
std::optional<QVXCurveSlot> nativeSlot(const std::optional<std::vector<double>>& rawFields,
                                       std::optional<bool> newParameters, bool fadeOut,
                                       const std::optional<std::set<std::uint8_t>>& allowedFamilies,
                                       bool automatic, double family, double curvature);

// The largest gain difference between a REAPER fade and a slot.
std::optional<double> fitError(const std::optional<std::vector<double>>& rawFields,
                               std::optional<bool> newParameters, bool fadeOut,
                               const QVXCurveSlot& slot, bool automatic, double family,
                               double curvature);

// The first REAPER table curve of least deviation from 21 finite gains in fade-in
// orientation; for a fade-out its curvature (and new-parameters shape) negated.
std::optional<ReaperCurve> nearestReaperCurve(const std::vector<double>& samples, bool fadeOut);
// The same for the curve of a slot. The slot's family is used as it is (family 3 finds
// nothing); a kind-0 fade-out beyond the table is computed from the power law and marked.
std::optional<ReaperCurve> nearestReaperCurve(const QVXCurveSlot& slot, bool fadeOut);

// The largest |a[k] - b[k]| over the common length, +infinity when either is empty. Stops as
// soon as the running maximum exceeds `cap` and returns it.
double maxDeviation(const std::vector<double>& a, const std::vector<double>& b,
                    double cap = std::numeric_limits<double>::infinity());

// The 612 candidates of one family and kind, from the reduced fade-in table or (for family
// 1, kind 1) the reduced fade-out table; empty for any other choice.
const std::vector<ProjectionCandidate>& projectionCandidates(std::uint8_t family, std::uint8_t kind,
                                                             bool fromFadeOutTable);

// The native tables (101 gains per curve) and their 21-gain reductions, in table order.
const std::vector<NativeCurve>& nativeTable(bool fadeOut);
const std::vector<NativeCurve>& reducedNativeTable(bool fadeOut);

}  // namespace mavrelund::QVXFadeCurveLaw
