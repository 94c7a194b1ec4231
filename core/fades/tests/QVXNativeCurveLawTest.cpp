#include "core/fades/QVXFadeCurveLaw.hpp"

#include "core/model/QVXError.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Law = QVXFadeCurveLaw;

using Families = std::optional<std::set<std::uint8_t>>;

const double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = std::numbers::pi;

template <class Curve>
std::vector<double> sampled(std::size_t count, Curve curve) {
    std::vector<double> values(count);
    for (std::size_t k = 0; k < count; ++k)
        values[k] = curve(static_cast<double>(k) / static_cast<double>(count - 1));
    return values;
}

std::vector<double> reversed(std::vector<double> values) {
    std::reverse(values.begin(), values.end());
    return values;
}

QVXCurveSlot slot(std::uint8_t family, std::uint8_t kind, std::int16_t value) {
    return QVXCurveSlot{family, kind, value, kind, value};
}

const Law::NativeCurve& row(bool fadeOut, std::uint8_t family, std::uint8_t kind,
                            std::int16_t value) {
    for (const Law::NativeCurve& curve : Law::nativeTable(fadeOut)) {
        if (curve.family == family && curve.kind == kind && curve.value == value)
            return curve;
    }
    throw std::runtime_error("no such native curve");
}

double power(double value, double x) {
    const double e = 1 + 6 * std::fabs(value) / 8192;
    return value >= 0 ? std::pow(x, e) : 1 - std::pow(1 - x, e);
}

const std::vector<int> tableValues = [] {
    std::vector<int> values;
    for (int v = -16384; v <= 16384; v += 1024)
        values.push_back(v);
    values.insert(values.end(), {-32768, -24576, 24576, 32767});
    return values;
}();

TEST(QVXNativeCurveTable, EntriesLieInTheirFixedOrder) {
    for (const bool fadeOut : {false, true}) {
        SCOPED_TRACE(fadeOut ? "fade-out" : "fade-in");
        const std::vector<Law::NativeCurve>& table = Law::nativeTable(fadeOut);
        const std::vector<Law::NativeCurve>& reduced = Law::reducedNativeTable(fadeOut);
        ASSERT_EQ(table.size(), 148u);
        ASSERT_EQ(reduced.size(), 148u);
        std::size_t index = 0;
        for (const auto& [family, kind] :
             std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}) {
            for (const int value : tableValues) {
                SCOPED_TRACE(index);
                const Law::NativeCurve& curve = table[index];
                EXPECT_EQ(curve.family, family);
                EXPECT_EQ(curve.kind, kind);
                EXPECT_EQ(curve.value, value);
                ASSERT_EQ(curve.g.size(), 101u);
                EXPECT_NEAR(curve.g.front(), fadeOut ? 1 : 0, fadeOut ? 1e-6 : 4e-4);
                EXPECT_NEAR(curve.g.back(), fadeOut ? 0 : 1, fadeOut ? 4e-4 : 1e-6);
                ASSERT_EQ(reduced[index].g.size(), 21u);
                for (std::size_t k = 0; k < 21; ++k)
                    EXPECT_EQ(reduced[index].g[k], curve.g[5 * k]);
                ++index;
            }
        }
    }
}

TEST(QVXNativeCurveTable, RowsFollowTheKnownLawsAndMirrors) {
    for (const int value : tableValues) {
        SCOPED_TRACE(value);
        const std::vector<double> law = sampled(101, [&](double x) { return power(value, x); });
        for (std::size_t k = 0; k <= 100; ++k)
            ASSERT_NEAR(row(false, 2, 0, value).g[k], law[k], 4e-5) << "at k = " << k;
    }
    struct Known {
        const char* name;
        bool fadeOut;
        std::uint8_t family;
        std::uint8_t kind;
        double (*curve)(double);
    };
    const std::vector<Known> known = {
        {"fade-in (2, 1, 0) is linear", false, 2, 1, [](double x) { return x; }},
        {"fade-in (1, 0, 0) is the quarter sine", false, 1, 0,
         [](double x) { return std::sin(pi * x / 2); }},
        {"fade-in (1, 1, 0)", false, 1, 1,
         [](double x) { return x <= 0.5 ? std::sin(pi * x) / 2 : 1 - std::sin(pi * x) / 2; }},
        {"fade-out (1, 1, 0) is the raised cosine", true, 1, 1,
         [](double x) { return (1 + std::cos(pi * x)) / 2; }},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.name);
        const std::vector<double> law = sampled(101, k.curve);
        for (std::size_t i = 0; i <= 100; ++i)
            ASSERT_NEAR(row(k.fadeOut, k.family, k.kind, 0).g[i], law[i], 4e-5) << "at " << i;
    }
    for (const std::uint8_t family : {1, 2}) {
        for (const int value : tableValues) {
            SCOPED_TRACE("family " + std::to_string(family) + " value " + std::to_string(value));
            if (value != -32768 && value != 32767) {
                const std::vector<double> mirror = reversed(row(false, family, 0, -value).g);
                for (std::size_t k = 0; k <= 100; ++k)
                    ASSERT_NEAR(row(true, family, 0, value).g[k], mirror[k], 4e-4);
            }
        }
    }
    for (const int value : tableValues) {
        SCOPED_TRACE(value);
        const std::vector<double> mirror = reversed(row(false, 2, 1, value).g);
        for (std::size_t k = 0; k <= 100; ++k)
            ASSERT_NEAR(row(true, 2, 1, value).g[k], mirror[k], 1.1e-3);
    }
}

TEST(QVXNativeCurveCandidates, NeighbourPairsInSixteenSteps) {
    struct List {
        std::uint8_t family;
        std::uint8_t kind;
        bool fromFadeOut;
    };
    for (const List& list : std::vector<List>{
             {1, 0, false}, {1, 1, false}, {2, 0, false}, {2, 1, false}, {1, 1, true}}) {
        SCOPED_TRACE(std::to_string(list.family) + "," + std::to_string(list.kind) +
                     (list.fromFadeOut ? " out" : " in"));
        const std::vector<Law::ProjectionCandidate>& candidates =
            Law::projectionCandidates(list.family, list.kind, list.fromFadeOut);
        ASSERT_EQ(candidates.size(), 612u);
        EXPECT_EQ(candidates.front().value, -32768);
        EXPECT_EQ(candidates.back().value, 32767);
        EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(),
                                   [](const auto& a, const auto& b) { return a.value < b.value; }));
        // Pair -32768...-24576 at step 8 of 16: halfway in value and in gains.
        EXPECT_EQ(candidates[8].value, -28672);
        for (std::size_t k = 0; k < 21; ++k)
            EXPECT_DOUBLE_EQ(candidates[8].g[k], (candidates[0].g[k] + candidates[16].g[k]) / 2);
        // Each interior table value ends one pair and starts the next.
        EXPECT_EQ(candidates[16].value, candidates[17].value);
        EXPECT_EQ(candidates[16].g, candidates[17].g);
    }
    EXPECT_TRUE(Law::projectionCandidates(2, 0, true).empty());
    EXPECT_TRUE(Law::projectionCandidates(3, 0, false).empty());
    EXPECT_TRUE(Law::projectionCandidates(1, 2, false).empty());
}

TEST(QVXNativeCurveGains, SlotsReadTheTables) {
    using Gains = std::optional<std::vector<double>>;
    const auto reducedRow = [](bool fadeOut, std::uint8_t family, std::uint8_t kind,
                               std::int16_t value) {
        for (const Law::NativeCurve& curve : Law::reducedNativeTable(fadeOut)) {
            if (curve.family == family && curve.kind == kind && curve.value == value)
                return curve.g;
        }
        throw std::runtime_error("no such reduced curve");
    };
    struct Case {
        const char* name;
        QVXCurveSlot slot;
        bool fadeOut;
        Gains expected;
    };
    const std::vector<Case> cases = {
        {"family 3 reads as 2", slot(3, 0, 4096), false, reducedRow(false, 2, 0, 4096)},
        {"fade-in", slot(2, 0, 4096), false, reducedRow(false, 2, 0, 4096)},
        {"kind-0 fade-out mirrors the negated fade-in", slot(1, 0, 3072), true,
         reversed(reducedRow(false, 1, 0, -3072))},
        {"kind-1 fade-out mirrors the same value", slot(2, 1, 3072), true,
         reversed(reducedRow(false, 2, 1, 3072))},
        {"family 1 kind 1 fade-out reads its own table", slot(1, 1, -1024), true,
         reducedRow(true, 1, 1, -1024)},
        {"kind 2", slot(2, 2, 0), false, std::nullopt},
        {"family 0", slot(0, 0, 0), false, std::nullopt},
        {"kind-0 fade-out of -32768 lies beyond the table", slot(2, 0, -32768), true, std::nullopt},
        {"kind-1 fade-out of -32768 is in the table", slot(2, 1, -32768), true,
         reversed(reducedRow(false, 2, 1, -32768))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Law::nativeGains(c.slot, c.fadeOut), c.expected);
    }

    const std::optional<std::vector<double>> between = Law::nativeGains(slot(2, 0, 512), false);
    ASSERT_TRUE(between);
    for (std::size_t k = 0; k < 21; ++k) {
        EXPECT_DOUBLE_EQ((*between)[k],
                         (reducedRow(false, 2, 0, 0)[k] + reducedRow(false, 2, 0, 1024)[k]) / 2);
    }
    const std::optional<Law::GainSamples> full = Law::nativeGainSamples(slot(1, 0, 3072), true);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->provenance, Law::SampleProvenance::measuredNative101);
    EXPECT_EQ(full->values, reversed(row(false, 1, 0, -3072).g));
    EXPECT_FALSE(Law::nativeGainSamples(slot(2, 0, -32768), true));
}

TEST(QVXNativeCurveProjection, ProjectsOntoTheNearestSlot) {
    const std::vector<double> linear = sampled(21, [](double x) { return x; });
    const std::vector<double> quartic = sampled(21, [](double x) { return std::pow(x, 4); });
    const std::vector<double> steepest = *Law::nativeGains(slot(2, 0, -32768), false);
    const std::vector<double> sCurve = *Law::nativeGains(slot(2, 1, 2048), false);
    std::vector<double> withNaN = linear;
    withNaN[7] = nan;
    struct Case {
        const char* name;
        std::vector<double> samples;
        bool fadeOut;
        Families allowed;
        std::optional<QVXCurveSlot> expected;
    };
    const std::vector<Case> cases = {
        {"linear fade-in", linear, false, std::nullopt, slot(2, 0, 0)},
        {"linear fade-out", linear, true, std::nullopt, slot(2, 0, 0)},
        {"fourth power fade-in", quartic, false, std::nullopt, slot(2, 0, 4096)},
        {"fourth power fade-out", quartic, true, std::nullopt, slot(2, 0, -4096)},
        {"family 2 only", quartic, false, Families{{2, 3}}, slot(2, 0, 4096)},
        {"S-curve", sCurve, false, std::nullopt, slot(2, 1, 2048)},
        {"S-curve fade-out keeps its value", sCurve, true, std::nullopt, slot(2, 1, 2048)},
        {"steepest fade-in", steepest, false, std::nullopt, slot(2, 0, -32768)},
        {"fade-out cannot store -32768", steepest, true, std::nullopt, slot(2, 0, 32767)},
        {"twenty samples", std::vector<double>(linear.begin(), linear.end() - 1), false,
         std::nullopt, std::nullopt},
        {"a sample not a number", withNaN, false, std::nullopt, std::nullopt},
        {"no native family allowed", linear, false, Families{{3}}, std::nullopt},
        {"empty family set", linear, false, Families{std::set<std::uint8_t>{}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Law::projectToNativeSlot(c.samples, c.fadeOut, c.allowed), c.expected);
    }
    const std::optional<QVXCurveSlot> family1 =
        Law::projectToNativeSlot(quartic, false, Families{{1}});
    ASSERT_TRUE(family1);
    EXPECT_EQ(family1->family, 1);
    EXPECT_EQ(family1->mirrorKind, family1->kind);
    EXPECT_EQ(family1->mirrorValue, family1->value);
}

TEST(QVXNativeCurveProjection, ReaperCurvesUseTheirFixedEquivalents) {
    struct Case {
        const char* name;
        double family;
        double curvature;
        bool fadeOut;
        Families allowed;
        std::optional<QVXCurveSlot> expected;
    };
    const std::vector<Case> cases = {
        {"1.1 flat", 1.1, 0, false, std::nullopt, slot(1, 0, 0)},
        {"1.1 flat, families 1 and 2", 1.1, 0, false, Families{{1, 2}}, slot(1, 0, 0)},
        {"0 flat", 0, 0, false, std::nullopt, slot(2, 0, 0)},
        {"3 flat fade-out", 3, -0.0, true, std::nullopt, slot(2, 0, 0)},
        {"0 at 1", 0, 1, false, std::nullopt, slot(2, 0, 4096)},
        {"0 at 1, fade-out", 0, 1, true, std::nullopt, slot(2, 0, 4096)},
        {"4 at -1", 4, -1, false, std::nullopt, slot(2, 0, -4096)},
        {"4 at -1, fade-out", 4, -1, true, std::nullopt, slot(2, 0, -4096)},
        {"2 at 1", 2, 1, false, std::nullopt, slot(2, 0, 1365)},
        {"2 at -1, fade-out", 2, -1, true, std::nullopt, slot(2, 0, -1365)},
        {"1 flat", 1, 0, false, std::nullopt, slot(2, 0, -1365)},
        {"1.5 flat, fade-out", 1.5, 0, true, std::nullopt, slot(2, 0, 1365)},
        {"5 flat", 5, 0, false, std::nullopt, slot(2, 1, 960)},
        {"5 flat, fade-out", 5, 0, true, std::nullopt, slot(2, 1, 960)},
        {"5.1 flat", 5.1, 0, false, std::nullopt, slot(2, 1, 4096)},
        {"curvature beyond 1", 0, 1.5, false, std::nullopt, std::nullopt},
        {"unknown family", 6, 0, false, std::nullopt, std::nullopt},
        {"no native family allowed", 0, 0, false, Families{{3}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Law::nativeSlot(std::nullopt, std::nullopt, c.fadeOut, c.allowed, false, c.family,
                                  c.curvature),
                  c.expected);
    }
    // Without family 2 the fixed rules are skipped; without family 1 the 1.1 rule is.
    const std::optional<QVXCurveSlot> onlyFamily1 =
        Law::nativeSlot(std::nullopt, std::nullopt, false, Families{{1}}, false, 0, 0);
    ASSERT_TRUE(onlyFamily1);
    EXPECT_EQ(onlyFamily1->family, 1);
    const std::optional<QVXCurveSlot> onlyFamily2 =
        Law::nativeSlot(std::nullopt, std::nullopt, false, Families{{2}}, false, 1.1, 0);
    ASSERT_TRUE(onlyFamily2);
    EXPECT_EQ(onlyFamily2->family, 2);
    EXPECT_EQ(onlyFamily2->kind, 0);
    // Family 2 short of |c| = 1 has no fixed equivalent; the projection still fits closely.
    const std::optional<QVXCurveSlot> square =
        Law::nativeSlot(std::nullopt, std::nullopt, false, std::nullopt, false, 2, 0.999);
    ASSERT_TRUE(square);
    EXPECT_LT(*Law::fitError(std::nullopt, std::nullopt, false, *square, false, 2, 0.999), 0.01);
}

TEST(QVXNativeCurveProjection, NewParameterCurvesAreProjected) {
    std::vector<double> fields(13, 0);
    fields[1] = 1;
    fields[8] = -1;  // shape -1, tension 0: x^4
    const std::optional<QVXCurveSlot> in =
        Law::nativeSlot(fields, true, false, std::nullopt, false, 5, 0);
    EXPECT_EQ(in, slot(2, 0, 4096));
    // The fade-out negates the shape: its mirror is 1 - (1 - x)^4, stored as fade-out 4096.
    const std::optional<QVXCurveSlot> out =
        Law::nativeSlot(fields, true, true, std::nullopt, false, 5, 0);
    EXPECT_EQ(out, slot(2, 0, 4096));
    EXPECT_NEAR(*Law::fitError(fields, true, true, slot(2, 0, 4096), false, 5, 0), 0, 4e-5);
}

TEST(QVXNativeCurveFit, LargestGainDifference) {
    struct Case {
        const char* name;
        double family;
        double curvature;
        bool fadeOut;
        QVXCurveSlot slot;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"x^4 against its slot", 0, 1, false, slot(2, 0, 4096), 0},
        {"mirrored fade-out against its slot", 0, 1, true, slot(2, 0, 4096), 0},
        // max |x - x^4| on the grid k/20 lies at x = 0.65.
        {"linear against x^4", 0, 0, false, slot(2, 0, 4096), 0.65 - std::pow(0.65, 4)},
        {"slot without gains", 0, 0, false, slot(2, 2, 0), std::nullopt},
        {"curve without gains", 0, 2, false, slot(2, 0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> error = Law::fitError(std::nullopt, std::nullopt, c.fadeOut,
                                                          c.slot, false, c.family, c.curvature);
        ASSERT_EQ(error.has_value(), c.expected.has_value());
        if (error) {
            EXPECT_NEAR(*error, *c.expected, 4e-5);
        }
    }
}

TEST(QVXNativeCurveDeviation, StopsAboveTheCap) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Law::maxDeviation({}, {1}), infinity);
    EXPECT_EQ(Law::maxDeviation({1}, {}), infinity);
    EXPECT_EQ(Law::maxDeviation({0, 0.5, 1}, {0, 0.25, 0.5, 7}), 0.5);
    EXPECT_EQ(Law::maxDeviation({0, 0.3, 0.9}, {0, 0, 0}, 0.2), 0.3);
    EXPECT_EQ(Law::maxDeviation({0, 0.3, 0.9}, {0, 0, 0}, 0.3), 0.9);
}

TEST(QVXNativeCurveNearest, NearestReaperCurveToGains) {
    const std::vector<Law::ReaperCurve>& table = Law::reaperGainTable();
    // Every entry finds itself or an earlier entry with the same gains.
    for (std::size_t index = 0; index < table.size(); ++index) {
        SCOPED_TRACE(index);
        const std::optional<Law::ReaperCurve> found =
            Law::nearestReaperCurve(table[index].g, false);
        ASSERT_TRUE(found);
        EXPECT_EQ(Law::maxDeviation(found->g, table[index].g), 0);
        const auto position = std::find(table.begin(), table.end(), *found);
        ASSERT_NE(position, table.end());
        EXPECT_LE(static_cast<std::size_t>(position - table.begin()), index);
    }
    const std::optional<Law::ReaperCurve> quartic =
        Law::nearestReaperCurve(sampled(21, [](double x) { return std::pow(x, 4); }), true);
    ASSERT_TRUE(quartic);
    EXPECT_EQ(quartic->family, 0);
    EXPECT_EQ(quartic->curvature, -1);
    EXPECT_FALSE(quartic->analyticExtrapolation);

    // A fade-out also negates the shape of a new-parameters entry.
    const auto unique = std::find_if(table.begin(), table.end(), [&](const Law::ReaperCurve& c) {
        return c.newParameters && c.tail[1] != 0 &&
               std::none_of(table.begin(), table.end(), [&](const Law::ReaperCurve& other) {
                   return &other != &c && Law::maxDeviation(other.g, c.g) == 0;
               });
    });
    ASSERT_NE(unique, table.end());
    const std::optional<Law::ReaperCurve> mirrored = Law::nearestReaperCurve(unique->g, true);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->tail[1], -unique->tail[1]);
    EXPECT_EQ(mirrored->tail[2], unique->tail[2]);
    EXPECT_EQ(mirrored->g, unique->g);

    EXPECT_FALSE(Law::nearestReaperCurve(std::vector<double>(20, 0.5), false));
    std::vector<double> withNaN(21, 0.5);
    withNaN[3] = nan;
    EXPECT_FALSE(Law::nearestReaperCurve(withNaN, false));
}

TEST(QVXNativeCurveNearest, NearestReaperCurveToSlots) {
    const std::optional<Law::ReaperCurve> extrapolated =
        Law::nearestReaperCurve(slot(2, 0, -32768), true);
    ASSERT_TRUE(extrapolated);
    EXPECT_EQ(extrapolated->family, 0);
    EXPECT_EQ(extrapolated->curvature, -1.0);
    EXPECT_TRUE(extrapolated->analyticExtrapolation);

    const std::optional<Law::ReaperCurve> quartic =
        Law::nearestReaperCurve(slot(2, 0, 4096), false);
    ASSERT_TRUE(quartic);
    EXPECT_EQ(quartic->family, 0);
    EXPECT_EQ(quartic->curvature, 1.0);
    EXPECT_FALSE(quartic->analyticExtrapolation);

    const std::optional<Law::ReaperCurve> ownRow =
        Law::nearestReaperCurve(slot(1, 0, -32768), true);
    ASSERT_TRUE(ownRow);
    EXPECT_FALSE(ownRow->analyticExtrapolation);

    EXPECT_FALSE(Law::nearestReaperCurve(slot(3, 0, 4096), false));
    EXPECT_FALSE(Law::nearestReaperCurve(slot(2, 2, 0), false));
    EXPECT_TRUE(Law::nearestReaperCurve(slot(1, 1, -32768), true).has_value());
}

TEST(QVXNativeCurveCoding, NativeCurveJSON) {
    const Law::NativeCurve curve{2, 1, -32768, {0, 0.5, 1}};
    EXPECT_EQ(Law::NativeCurve::fromJSON(curve.toJSON()), curve);
    struct Case {
        const char* name;
        const char* json;
        QVXError::Case errorCase;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"missing kind", R"({"family":1,"value":0,"g":[]})", QVXError::Case::missingField,
         "$.kind"},
        {"value beyond 16 bits", R"({"family":1,"kind":0,"value":32768,"g":[]})",
         QVXError::Case::invalidValue, "$.value"},
        {"family beyond 8 bits", R"({"family":256,"kind":0,"value":0,"g":[]})",
         QVXError::Case::invalidValue, "$.family"},
        {"gains not an array", R"({"family":1,"kind":0,"value":0,"g":1})",
         QVXError::Case::typeMismatch, "$.g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Law::NativeCurve::fromJSON(JSONReader::parse(c.json));
            ADD_FAILURE() << "decoded";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

}  // namespace
}  // namespace mavrelund
