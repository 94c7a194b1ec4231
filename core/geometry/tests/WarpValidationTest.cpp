#include "core/geometry/WarpValidation.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Point = QVXSourceTimeCurve::Point;
using geometry_test::failureOf;
using geometry_test::point;

constexpr const char* kStartRule =
    "requires a nonnegative source start and an initial zero frame offset";
constexpr const char* kCoordinateRule =
    "exact curve coordinate must be finite and match its nearest-even integer view";
constexpr const char* kOrderRule = "source frame offsets must not decrease";

QVXSourceTimeCurve curveOf(std::vector<Point> points, std::int64_t start = 0,
                           std::optional<double> exactStart = std::nullopt) {
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = start;
    curve.exactSourceStartFrame = exactStart;
    curve.points = std::move(points);
    return curve;
}

TEST(WarpValidationTest, SourceTimeCurveRulesInOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QVXSourceTimeCurve curve;
        std::optional<std::string> path;
        std::string reason;
    };
    const Case cases[] = {
        {"one point at zero", curveOf({point(0, 0)}), std::nullopt, ""},
        {"no points", curveOf({}), "c", kStartRule},
        {"first offset not zero", curveOf({point(1, 0)}), "c", kStartRule},
        {"negative start", curveOf({point(0, 0)}, -1), "c", kStartRule},
        {"exact start tie to even", curveOf({point(0, 0)}, 10, 10.5), std::nullopt, ""},
        {"exact start tie to odd", curveOf({point(0, 0)}, 11, 11.5), "c.exactSourceStartFrame",
         kCoordinateRule},
        {"exact start rounds up", curveOf({point(0, 0)}, 10, 9.6), std::nullopt, ""},
        {"exact start infinite", curveOf({point(0, 0)}, 0, inf), "c.exactSourceStartFrame",
         kCoordinateRule},
        {"exact start slightly negative", curveOf({point(0, 0)}, 0, -0.4), "c",
         "invalid exact source origin"},
        {"first exact offset not zero", curveOf({point(0, 0, 0.25, std::nullopt)}), "c",
         "invalid exact source origin"},
        {"exact position mismatch", curveOf({point(0, 0), point(10, 20, std::nullopt, 21.0)}),
         "c.points[1].exactPosition", kCoordinateRule},
        {"exact offset checked before position", curveOf({point(0, 0), point(10, 20, 12.0, 99.0)}),
         "c.points[1].exactSourceFrameOffset", kCoordinateRule},
        {"equal offsets allowed", curveOf({point(0, 0), point(100, 5), point(100, 9)}),
         std::nullopt, ""},
        {"decreasing offset", curveOf({point(0, 0), point(100, 5), point(99, 9)}), "c.points[2]",
         kOrderRule},
        {"decreasing exact offset",
         curveOf(
             {point(0, 0), point(100, 5, 100.2, std::nullopt), point(100, 9, 100.1, std::nullopt)}),
         "c.points[2]", kOrderRule},
        {"positions go backwards", curveOf({point(0, 100), point(10, 50), point(20, 0)}),
         std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = failureOf([&] { validateSourceTimeCurve("c", c.curve); });
        ASSERT_EQ(failure.has_value(), c.path.has_value());
        if (failure) {
            EXPECT_EQ(failure->path, *c.path);
            EXPECT_EQ(failure->reason, c.reason);
        }
    }
}

TEST(WarpValidationTest, StretchAlgorithmRules) {
    QVXStretchAlgorithm algorithm;
    algorithm.character = QVXStretchAlgorithm::Character::other;
    EXPECT_FALSE(failureOf([&] { validateStretchAlgorithm("s", algorithm); }));

    algorithm.native = QVXStretchAlgorithm::Native{};
    auto failure = failureOf([&] { validateStretchAlgorithm("s", algorithm); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "s.native.identifier");
    EXPECT_EQ(failure->reason, "must not be empty");

    // The shared key is reported even though a number is also infinite.
    algorithm.native->identifier = "elastique";
    algorithm.native->numbers = {{"a", std::numeric_limits<double>::infinity()}, {"mode", 1.0}};
    algorithm.native->texts = {{"mode", "pro"}};
    failure = failureOf([&] { validateStretchAlgorithm("s", algorithm); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "s.native");
    EXPECT_EQ(failure->reason, "numeric and text keys must be distinct");

    // Canonically equivalent spellings are the same key.
    algorithm.native->texts = {{"caf\xC3\xA9", "x"}};
    algorithm.native->numbers = {{"cafe\xCC\x81", 1.0}};
    failure = failureOf([&] { validateStretchAlgorithm("s", algorithm); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "s.native");

    algorithm.native->texts.clear();
    algorithm.native->numbers = {{"a", 1.0}, {"b", std::nan("")}};
    failure = failureOf([&] { validateStretchAlgorithm("s", algorithm); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "s.native.numbers.b");
    EXPECT_EQ(failure->reason, "must be finite");
}

TEST(WarpValidationTest, PitchStateNeedsTheFamilysComponentCount) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QVXAudioNativeFamily family;
        std::vector<double> values;
        bool valid;
    };
    const Case cases[] = {
        {"ptx two", QVXAudioNativeFamily::ptx, {1.0, 2.0}, true},
        {"ptx one", QVXAudioNativeFamily::ptx, {1.0}, false},
        {"rpp one", QVXAudioNativeFamily::rpp, {1.0}, true},
        {"rpp infinite", QVXAudioNativeFamily::rpp, {inf}, false},
        {"steinberg two", QVXAudioNativeFamily::steinberg, {1.0, 2.0}, false},
        {"steinberg none", QVXAudioNativeFamily::steinberg, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXPitchState state;
        state.native = QVXPitchState::Native{c.family, c.values};
        const auto failure = failureOf([&] { validatePitchState("p", state); });
        EXPECT_EQ(!failure.has_value(), c.valid);
        if (failure) {
            EXPECT_EQ(failure->path, "p.native.values");
            EXPECT_EQ(failure->reason, "requires finite original components for the source family");
        }
    }
    EXPECT_FALSE(failureOf([] { validatePitchState("p", QVXPitchState{}); }));
}

}  // namespace
}  // namespace mavrelund
