#include "core/fades/QVXFadeCurveLaw.hpp"

#include "core/model/QVXError.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Law = QVXFadeCurveLaw;

const std::vector<double> defaultTail = {1, 0, 0, 1, 0, 0};
const double nan = std::numeric_limits<double>::quiet_NaN();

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

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "at k = " << k;
}

const Law::ReaperCurve& entry(double family, double curvature, bool newParameters = false,
                              const std::vector<double>& tail = defaultTail) {
    for (const Law::ReaperCurve& curve : Law::reaperGainTable()) {
        if (curve.family == family && curve.curvature == curvature &&
            curve.newParameters == newParameters && curve.tail == tail)
            return curve;
    }
    throw std::runtime_error("no such table entry");
}

std::vector<double> newParameterTail(double shape, double tension) {
    return {0, shape, tension, 1, 0, 0};
}

// The family-1 curve at curvature -1, to six decimals.
const std::vector<double> family1AtMinusOne = {
    0,        0.580155, 0.754674, 0.852942, 0.912265, 0.948624, 0.970748,
    0.983939, 0.991566, 0.995805, 0.998045, 0.999159, 0.999672, 0.999887,
    0.999967, 0.999992, 0.999999, 1,        1,        1,        1};

double sCurve(double power, double x) {
    const double scale = std::pow(2, power - 1);
    return x <= 0.5 ? scale * std::pow(x, power) : 1 - scale * std::pow(1 - x, power);
}

TEST(QVXFadeCurveLawTail, ChoosesTheOwnOrTheAutomaticTriple) {
    const auto fields = [](double own, double automatic) {
        std::vector<double> values(13, 0);
        values[1] = own;
        values[2] = automatic;
        values[7] = 0.7;
        values[8] = 0.8;
        values[9] = 0.9;
        values[10] = 0.1;
        values[11] = 0.2;
        values[12] = 0.3;
        return values;
    };
    const std::vector<double> own = {0.7, 0.8, 0.9};
    const std::vector<double> automatic = {0.1, 0.2, 0.3};
    const std::vector<double> defaultTriple = {1, 0, 0};
    struct Case {
        const char* name;
        std::optional<std::vector<double>> rawFields;
        bool automatic;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, true, defaultTriple},
        {"twelve fields", std::vector<double>(12, 0.5), true, defaultTriple},
        {"own length wins over the automatic flag", fields(0.5, 0), true, own},
        {"no lengths", fields(0, 0), false, own},
        {"no lengths, automatic wanted", fields(0, 0), true, automatic},
        {"only an automatic length", fields(0, 0.3), false, automatic},
        {"both lengths", fields(0.5, 0.3), false, own},
        {"both lengths, automatic wanted", fields(0.5, 0.3), true, automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Law::tailParameters(c.rawFields, c.automatic), c.expected);
    }
}

TEST(QVXFadeCurveLawBracket, FindsTheNeighboursOfAValue) {
    using Pair = std::optional<std::pair<double, double>>;
    struct Case {
        const char* name;
        double x;
        std::vector<double> values;
        Pair expected;
    };
    const std::vector<Case> cases = {
        {"inside, unordered", 0.35, {0.4, -1, 0.3, 1}, Pair{{0.3, 0.4}}},
        {"on a value", 0.3, {0.4, 0.3}, Pair{{0.3, 0.3}}},
        {"below", -2, {0.4, 0.3}, std::nullopt},
        {"above", 2, {0.4, 0.3}, std::nullopt},
        {"empty", 0, {}, std::nullopt},
        {"not a number", nan, {0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Law::bracket(c.x, c.values), c.expected);
    }
}

TEST(QVXFadeCurveLawTable, EntriesLieInTheOrderTheSearchesDependOn) {
    struct Expected {
        double family;
        double curvature;
        std::vector<double> tail;
        bool newParameters;
    };
    std::vector<Expected> layout;
    for (const double family : {0.0, 1.0, 1.1, 2.0, 5.0, 5.1}) {
        for (int k = -10; k <= 10; ++k)
            layout.push_back({family, k / 10.0, defaultTail, false});
    }
    for (int t = 0; t <= 10; ++t) {
        for (const double s : {-1.0, -0.5, 0.0, 0.5, 1.0})
            layout.push_back({1, 0, newParameterTail(s, t / 10.0), true});
    }
    for (const double family : {1.5, 3.0, 4.0, 5.5}) {
        for (const double c : {-1.0, -0.5, 0.0, 0.5, 1.0})
            layout.push_back({family, c, defaultTail, false});
    }
    for (const std::vector<double>& triple :
         std::vector<std::vector<double>>{{0, 0, 0.25}, {0.5, 0, 0}, {1, 0.5, 0}})
        layout.push_back({1, 0, {triple[0], triple[1], triple[2], 1, 0, 0}, true});
    for (const std::vector<double>& triple : std::vector<std::vector<double>>{
             {0, 0, 0.5}, {0, 0, 0.25}, {0, 0, 1}, {0, 0.5, 0.5}, {0.5, 0, 0}, {1, 0.5, 0}})
        layout.push_back({5, 0, {triple[0], triple[1], triple[2], 1, 0, 0}, true});

    const std::vector<Law::ReaperCurve>& table = Law::reaperGainTable();
    ASSERT_EQ(table.size(), 210u);
    ASSERT_EQ(layout.size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        SCOPED_TRACE(index);
        const Law::ReaperCurve& curve = table[index];
        EXPECT_EQ(curve.family, layout[index].family);
        // Exact values: k / 10.0 is the double nearest to each decimal step.
        EXPECT_EQ(curve.curvature, layout[index].curvature);
        EXPECT_EQ(curve.tail, layout[index].tail);
        EXPECT_EQ(curve.newParameters, layout[index].newParameters);
        EXPECT_FALSE(curve.analyticExtrapolation);
        ASSERT_EQ(curve.g.size(), 21u);
        EXPECT_NEAR(curve.g.front(), 0, 1e-5);
        EXPECT_EQ(curve.g.back(), 1);
    }
}

TEST(QVXFadeCurveLawTable, RowsFollowTheKnownLaws) {
    constexpr double tolerance = 1e-7;
    const auto cubic = [](double x) { return 3 * x * x - 2 * x * x * x; };
    for (const double family : {0.0, 1.0, 1.5, 2.0, 3.0, 4.0}) {
        for (const double c : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
            SCOPED_TRACE("family " + std::to_string(family) + " curvature " + std::to_string(c));
            expectNear(entry(family, c).g, *Law::reaperGains(defaultTail, false, family, c),
                       tolerance);
        }
    }
    for (const double c : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        SCOPED_TRACE(c);
        expectNear(entry(1.5, c).g, entry(1, c).g, tolerance);
        expectNear(entry(3, c).g, entry(0, c).g, tolerance);
        expectNear(entry(4, c).g, entry(0, c).g, tolerance);
        expectNear(entry(5.5, c).g, entry(5, c).g, tolerance);
    }
    expectNear(entry(1, -1).g, family1AtMinusOne, 1e-6);
    expectNear(entry(1.1, -1).g, family1AtMinusOne, 1e-6);
    expectNear(entry(5, 0).g, sampled(21, cubic), tolerance);
    expectNear(entry(5.1, 0).g, sampled(21, [](double x) { return sCurve(4, x); }), tolerance);

    struct Grid {
        double shape;
        double tension;
        double (*curve)(double);
    };
    const std::vector<Grid> grid = {
        {-1, 0, [](double x) { return std::pow(x, 4); }},
        {-0.5, 0, [](double x) { return x * x; }},
        {0, 0, [](double x) { return x; }},
        {0.5, 0, [](double x) { return 1 - std::pow(1 - x, 2); }},
        {1, 0, [](double x) { return 1 - std::pow(1 - x, 4); }},
        {0, 0.5, [](double x) { return sCurve(2, x); }},
        {0, 1, [](double x) { return sCurve(4, x); }},
        {0, 0.25, [](double x) { return (x + sCurve(2, x)) / 2; }},
    };
    for (const Grid& g : grid) {
        SCOPED_TRACE("shape " + std::to_string(g.shape) + " tension " + std::to_string(g.tension));
        expectNear(entry(1, 0, true, newParameterTail(g.shape, g.tension)).g, sampled(21, g.curve),
                   tolerance);
    }
    expectNear(entry(5, 0, true, newParameterTail(0, 0.5)).g, sampled(21, grid[5].curve),
               tolerance);
    expectNear(entry(5, 0, true, newParameterTail(0, 1)).g, sampled(21, grid[6].curve), tolerance);
    expectNear(entry(5, 0, true, newParameterTail(0, 0.25)).g, sampled(21, grid[7].curve),
               tolerance);
}

TEST(QVXFadeCurveLawSamples, AnalyticCurves) {
    const std::optional<Law::GainSamples> gentle =
        Law::gainSamples(std::nullopt, std::nullopt, false, false, 0, 0.5);
    ASSERT_TRUE(gentle);
    EXPECT_EQ(gentle->provenance, Law::SampleProvenance::analytic);
    ASSERT_EQ(gentle->values.size(), 101u);
    EXPECT_DOUBLE_EQ(gentle->values[50], 0.28125);

    const std::optional<Law::GainSamples> out =
        Law::gainSamples(std::nullopt, false, true, false, 0, 1);
    const std::optional<Law::GainSamples> in =
        Law::gainSamples(std::nullopt, false, false, false, 0, -1);
    ASSERT_TRUE(out && in);
    EXPECT_EQ(out->provenance, Law::SampleProvenance::analytic);
    EXPECT_EQ(out->values.front(), 1);
    EXPECT_EQ(out->values.back(), 0);
    EXPECT_DOUBLE_EQ(out->values[50], 0.9375);
    EXPECT_EQ(out->values, reversed(in->values));

    // Family 1 at a curvature of -0 bends towards x^4 by nothing: its own base curve.
    const std::optional<Law::GainSamples> quadratic =
        Law::gainSamples(std::nullopt, std::nullopt, false, false, 1, -0.0);
    ASSERT_TRUE(quadratic);
    EXPECT_EQ(quadratic->provenance, Law::SampleProvenance::analytic);
    expectNear(quadratic->values, sampled(101, [](double x) { return 1 - (1 - x) * (1 - x); }),
               1e-12);
}

TEST(QVXFadeCurveLawSamples, TableCurves) {
    const std::optional<Law::GainSamples> bent =
        Law::gainSamples(std::nullopt, std::nullopt, false, false, 1, -0.5);
    ASSERT_TRUE(bent);
    EXPECT_EQ(bent->provenance, Law::SampleProvenance::measuredSource21);
    std::vector<double> mean(21);
    for (std::size_t k = 0; k < 21; ++k) {
        const double x = k / 20.0;
        mean[k] = (family1AtMinusOne[k] + 1 - (1 - x) * (1 - x)) / 2;
    }
    expectNear(bent->values, mean, 1e-6);
    const std::optional<Law::GainSamples> bentOut =
        Law::gainSamples(std::nullopt, std::nullopt, true, false, 1, 0.5);
    ASSERT_TRUE(bentOut);
    EXPECT_EQ(bentOut->values, reversed(bent->values));

    const std::optional<Law::GainSamples> between =
        Law::gainSamples(std::nullopt, std::nullopt, false, false, 1.1, 0.35);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->provenance, Law::SampleProvenance::measuredSource21);
    std::vector<double> halfway(21);
    for (std::size_t k = 0; k < 21; ++k)
        halfway[k] = (entry(1.1, 0.3).g[k] + entry(1.1, 0.4).g[k]) / 2;
    expectNear(between->values, halfway, 1e-12);

    const std::optional<Law::GainSamples> smooth =
        Law::gainSamples(std::nullopt, std::nullopt, false, false, 5, 0);
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->provenance, Law::SampleProvenance::measuredSource21);
    EXPECT_EQ(smooth->values, entry(5, 0).g);
}

TEST(QVXFadeCurveLawSamples, NoCurve) {
    std::vector<double> ownTriple(13, 0);
    ownTriple[1] = 1;
    ownTriple[7] = 0.5;
    struct Case {
        const char* name;
        std::optional<std::vector<double>> rawFields;
        std::optional<bool> newParameters;
        double family;
        double curvature;
    };
    const std::vector<Case> cases = {
        {"family without entries", std::nullopt, std::nullopt, 6, 0},
        {"curvature beyond 1", std::nullopt, std::nullopt, 0, 1.2},
        {"curvature below -1", std::nullopt, std::nullopt, 1.1, -1.0000001},
        {"curvature not a number", std::nullopt, std::nullopt, 0, nan},
        {"classic curve with a triple the table lacks", ownTriple, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(
            Law::gainSamples(c.rawFields, c.newParameters, false, false, c.family, c.curvature));
        EXPECT_FALSE(
            Law::gainSamples(c.rawFields, c.newParameters, true, false, c.family, c.curvature));
    }
}

std::vector<double> ownTriple(double first, double shape, double tension) {
    std::vector<double> fields(13, 0);
    fields[1] = 1;
    fields[7] = first;
    fields[8] = shape;
    fields[9] = tension;
    return fields;
}

TEST(QVXFadeCurveLawSamples, NewParameterCurves) {
    const std::optional<Law::GainSamples> blended =
        Law::gainSamples(ownTriple(0, 0.25, 0.15), true, false, false, 1, 0);
    ASSERT_TRUE(blended);
    EXPECT_EQ(blended->provenance, Law::SampleProvenance::measuredSource21);
    std::vector<double> bilinear(21);
    for (std::size_t k = 0; k < 21; ++k) {
        const auto at = [&](double s, double t) {
            return entry(1, 0, true, newParameterTail(s, t)).g[k];
        };
        bilinear[k] = (at(0, 0.1) + at(0.5, 0.1) + at(0, 0.2) + at(0.5, 0.2)) / 4;
    }
    expectNear(blended->values, bilinear, 1e-12);

    // A fade-out negates the shape, then mirrors in time.
    const std::optional<Law::GainSamples> out =
        Law::gainSamples(ownTriple(0, 0.5, 0.3), true, true, false, 5, 0.7);
    const std::optional<Law::GainSamples> in =
        Law::gainSamples(ownTriple(0, -0.5, 0.3), true, false, false, 1, -0.2);
    ASSERT_TRUE(out && in);
    EXPECT_EQ(out->values, reversed(in->values));

    // Off the shape axis the grid has no tension 0.25.
    EXPECT_FALSE(Law::gainSamples(ownTriple(0, 0.5, 0.22), true, false, false, 1, 0));
    EXPECT_FALSE(Law::gainSamples(ownTriple(0, 0.5, 0.25), true, false, false, 1, 0));
    EXPECT_TRUE(Law::gainSamples(ownTriple(0, 0, 0.22), true, false, false, 1, 0));
    EXPECT_FALSE(Law::gainSamples(ownTriple(0, 1.5, 0), true, false, false, 1, 0));

    // A triple that does not start with 0 is the classic curve of family and curvature.
    const std::optional<Law::GainSamples> classic =
        Law::gainSamples(std::nullopt, true, false, false, 0, 0.5);
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic, Law::gainSamples(std::nullopt, false, false, false, 0, 0.5));
}

TEST(QVXFadeCurveLawSamples, FadeOutIsTheMirroredFadeInWithEndpoints) {
    for (const double family : {0.0, 1.0, 1.1, 1.5, 2.0, 3.0, 4.0, 5.0, 5.1, 5.5}) {
        for (const double c : {-1.0, -0.65, -0.3, 0.0, 0.3, 0.65, 1.0}) {
            SCOPED_TRACE("family " + std::to_string(family) + " curvature " + std::to_string(c));
            const std::optional<Law::GainSamples> in =
                Law::gainSamples(std::nullopt, std::nullopt, false, false, family, c);
            const std::optional<Law::GainSamples> out =
                Law::gainSamples(std::nullopt, std::nullopt, true, false, family, -c);
            ASSERT_TRUE(in && out);
            EXPECT_EQ(in->provenance, out->provenance);
            EXPECT_EQ(out->values, reversed(in->values));
            EXPECT_NEAR(in->values.front(), 0, 1e-5);
            EXPECT_NEAR(in->values.back(), 1, 1e-12);
            EXPECT_TRUE(std::is_sorted(in->values.begin(), in->values.end()));
        }
    }
}

TEST(QVXFadeCurveLawGains, ReaperGainsRefusesMalformedTails) {
    EXPECT_FALSE(Law::reaperGains({1, 0, 0, 1, 0}, false, 0, 0));
    EXPECT_FALSE(Law::reaperGains({1, 0, 0, 1, 0}, true, 1, 0));
    EXPECT_FALSE(Law::reaperGains({0.5, 0, 0, 1, 0, 0}, true, 1, 0));
    // New-parameters curves ignore family and curvature entirely.
    EXPECT_EQ(Law::reaperGains(newParameterTail(-0.5, 0), true, 42, 7),
              entry(1, 0, true, newParameterTail(-0.5, 0)).g);
}

TEST(QVXFadeCurveLawGains, MeasuredLookupInterpolatesInCurvature) {
    const std::optional<std::vector<double>> quarter =
        Law::measuredReaperGains(defaultTail, false, 5.1, -0.75);
    ASSERT_TRUE(quarter);
    for (std::size_t k = 0; k < 21; ++k)
        EXPECT_NEAR((*quarter)[k], (entry(5.1, -0.8).g[k] + entry(5.1, -0.7).g[k]) / 2, 1e-12);
    EXPECT_EQ(Law::measuredReaperGains(defaultTail, false, 1.5, -0.5), entry(1.5, -0.5).g);
    EXPECT_FALSE(Law::measuredReaperGains(defaultTail, true, 0, 0));
    EXPECT_FALSE(Law::measuredReaperGains({1, 0, 0}, false, 0, 0));
}

TEST(QVXFadeCurveLawPositions, EvenlySpacedAcrossTheFade) {
    EXPECT_EQ(Law::samplePositions({}), std::vector<double>{});
    EXPECT_EQ(Law::samplePositions({0.5}), std::vector<double>{0.0});
    EXPECT_EQ(Law::samplePositions({0, 0.5, 1}), (std::vector<double>{0, 0.5, 1}));
    const std::vector<double> grid = Law::samplePositions(std::vector<double>(21, 0));
    ASSERT_EQ(grid.size(), 21u);
    for (std::size_t k = 0; k < 21; ++k)
        EXPECT_EQ(grid[k], k / 20.0);
}

TEST(QVXFadeCurveLawCoding, ReaperCurveJSON) {
    Law::ReaperCurve curve = entry(1, 0, true, newParameterTail(0.5, 0.3));
    curve.analyticExtrapolation = true;
    EXPECT_EQ(Law::ReaperCurve::fromJSON(curve.toJSON()), curve);

    const Law::ReaperCurve plain = Law::ReaperCurve::fromJSON(JSONReader::parse(
        R"({"family":1.5,"curvature":-0.5,"tail":[1,0,0,1,0,0],"newParameters":false,"g":[0,1]})"));
    EXPECT_EQ(plain.family, 1.5);
    EXPECT_FALSE(plain.analyticExtrapolation);

    try {
        Law::ReaperCurve::fromJSON(
            JSONReader::parse(R"({"family":1,"curvature":0,"tail":[],"newParameters":false})"));
        FAIL() << "a curve without gains decoded";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::missingField);
        EXPECT_EQ(error.path(), "$.g");
    }
    EXPECT_EQ(toRaw(Law::SampleProvenance::measuredSource21), "measuredSource21");
    EXPECT_EQ(fromRaw<Law::SampleProvenance>("measuredNative101"),
              Law::SampleProvenance::measuredNative101);
    EXPECT_FALSE(fromRaw<Law::SampleProvenance>("Analytic"));
}

}  // namespace
}  // namespace mavrelund
