#include "core/routing/QVXFlatPanCurveProjection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using Knots = std::vector<QVXFlatPanCurvePoint>;
using Curve = std::vector<QVXPanPoint>;
using Law = QVXFlatPanSourceState::Law;
namespace Projection = QVXFlatPanCurveProjection;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int64_t>::max();

// The index of the knot a projection refuses, or none when it succeeds.
template <class Run>
std::optional<std::int64_t> refusedIndex(Run run) {
    try {
        run();
    } catch (const Projection::SourceError& error) {
        return error.index();
    }
    return std::nullopt;
}

TEST(QVXFlatPanCurveProjection, ClampAddsCrossingPoints) {
    struct Case {
        const char* name;
        Knots knots;
        Knots expected;
    };
    const std::vector<Case> cases = {
        {"no knots", {}, {}},
        {"rising through the upper bound",
         {{0, 0, 0}, {100, 200, 0}},
         {{0, 0, 0}, {50, 100, 0}, {100, 100, 0}}},
        {"falling through the lower bound keeps the knot's shape",
         {{0, 0, 3}, {100, -300, 0}},
         {{0, 0, 3}, {33, -100, 3}, {100, -100, 0}}},
        {"equal values add nothing", {{0, 150, 0}, {100, 150, 0}}, {{0, 100, 0}, {100, 100, 0}}},
        {"zero length adds nothing", {{10, 0, 0}, {10, 200, 0}}, {{10, 0, 0}, {10, 100, 0}}},
        {"a held segment adds nothing", {{0, 0, 1}, {100, 200, 0}}, {{0, 0, 1}, {100, 100, 0}}},
        {"both crossings outside one sample",
         {{0, -300, 0}, {1, 300, 0}},
         {{0, -100, 0}, {1, 100, 0}}},
        {"both crossings on one sample merge",
         {{0, -300, 0}, {2, 300, 0}},
         {{0, -100, 0}, {1, 0, 0}, {2, 100, 0}}},
        {"both crossings in order",
         {{0, -300, 0}, {600, 300, 0}},
         {{0, -100, 0}, {200, -100, 0}, {400, 100, 0}, {600, 100, 0}}},
        {"huge raw values stay finite",
         {{0, -1e308, 0}, {1000, 1e308, 0}},
         {{0, -100, 0}, {500, 0, 0}, {1000, 100, 0}}},
        {"widest segment",
         {{0, 0, 0}, {kMaxPosition, 200, 0}},
         {{0, 0, 0}, {4611686018427387904, 100, 0}, {kMaxPosition, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Projection::clamp(c.knots, -100, 100), c.expected);
    }
}

TEST(QVXFlatPanCurveProjection, ClampRefusesTheFirstBadKnot) {
    struct Case {
        const char* name;
        Knots knots;
        std::int64_t index;
    };
    const std::vector<Case> cases = {
        {"positions going back", {{10, 0, 0}, {5, 0, 0}}, 1},
        {"negative first position", {{-1, 0, 0}, {5, 0, 0}}, 0},
        {"infinite value", {{0, 0, 0}, {5, 0, 0}, {6, kInfinity, 0}}, 2},
        {"not a number", {{0, std::nan(""), 0}}, 0},
        {"first of two faults", {{0, 0, 0}, {-4, kInfinity, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusedIndex([&] { Projection::clamp(c.knots, -100, 100); }), c.index);
    }
}

TEST(QVXFlatPanCurveProjection, PanCurveFollowsTheLaw) {
    struct Case {
        const char* name;
        Knots knots;
        Law law;
        std::optional<Curve> expected;  // none: refused
        std::int64_t refusedAt = 0;
    };
    const std::vector<Case> cases = {
        {"native extremes",
         {{0, 32767, 0}, {10, -32768, 0}},
         Law::ptKnotClamp,
         Curve{{0, 100, 0}, {10, -100, 0}}},
        {"native positions in any order",
         {{10, 40, 0}, {0, -7, 0}},
         Law::ptKnotClamp,
         Curve{{10, 40, 0}, {0, -7, 0}}},
        {"native has no crossings",
         {{0, 0, 0}, {100, 200, 0}},
         Law::ptKnotClamp,
         Curve{{0, 0, 0}, {100, 100, 0}}},
        {"native half value", {{0, 0, 0}, {5, 0.5, 0}}, Law::ptKnotClamp, std::nullopt, 1},
        {"native beyond 16 bits", {{0, 40000, 0}}, Law::ptKnotClamp, std::nullopt, 0},
        {"native shape 2", {{0, 1, 0}, {1, 1, 2}}, Law::ptKnotClamp, std::nullopt, 1},
        {"native negative position", {{-1, 1, 0}}, Law::ptKnotClamp, std::nullopt, 0},
        {"raw knot alone", {{0, 250, 4}}, Law::saturateRaw, Curve{{0, 100, 4}}},
        {"raw rounds halves away from zero",
         {{0, 2.5, 0}, {1, -2.5, 0}, {2, 2.4999, 0}},
         Law::saturateRaw,
         Curve{{0, 3, 0}, {1, -3, 0}, {2, 2, 0}}},
        {"raw crossing",
         {{0, 0, 0}, {100, 200, 0}},
         Law::saturateRaw,
         Curve{{0, 0, 0}, {50, 100, 0}, {100, 100, 0}}},
        {"raw unordered", {{10, 0, 0}, {5, 0, 0}}, Law::saturateRaw, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(Projection::panCurve(c.knots, c.law), *c.expected);
        } else {
            EXPECT_EQ(refusedIndex([&] { Projection::panCurve(c.knots, c.law); }), c.refusedAt);
        }
    }
}

TEST(QVXFlatPanCurveProjection, BalanceDrivesBothLanes) {
    struct Case {
        const char* name;
        Knots balance;
        Curve left;
        Curve right;
    };
    const std::vector<Case> cases = {
        {"centre, right and left",
         {{0, 0, 0}, {10, 100, 1}, {20, -100, 0}},
         {{0, -100, 0}, {10, 100, 1}, {20, -100, 0}},
         {{0, 100, 0}, {10, 100, 1}, {20, -100, 0}}},
        {"zero crossing added",
         {{0, -50, 0}, {100, 50, 0}},
         {{0, -100, 0}, {50, -100, 0}, {100, 0, 0}},
         {{0, 0, 0}, {50, 100, 0}, {100, 100, 0}}},
        {"no zero crossing after a held knot",
         {{0, -50, 1}, {100, 50, 0}},
         {{0, -100, 1}, {100, 0, 0}},
         {{0, 0, 1}, {100, 100, 0}}},
        {"touching zero is no change of sign",
         {{0, -50, 0}, {100, 0, 0}},
         {{0, -100, 0}, {100, -100, 0}},
         {{0, 0, 0}, {100, 100, 0}}},
        {"saturated first",
         {{0, -300, 0}, {600, 300, 0}},
         {{0, -100, 0}, {200, -100, 0}, {300, -100, 0}, {400, 100, 0}, {600, 100, 0}},
         {{0, -100, 0}, {200, -100, 0}, {300, 100, 0}, {400, 100, 0}, {600, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [left, right] = Projection::balanceCurves(c.balance);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
    EXPECT_EQ(refusedIndex([] { Projection::balanceCurves({{5, 0, 0}, {4, 0, 0}}); }), 1);
}

TEST(QVXFlatPanCurveProjection, MatchingSourceLaneNeedsTheSameLawAndCurve) {
    const Knots knots = {{0, 0, 0}, {100, 200, 0}};
    const Curve curve = Projection::panCurve(knots, Law::saturateRaw);
    Curve changed = curve;
    changed[1].pan = 99;
    struct Case {
        const char* name;
        std::optional<Curve> curve;
        std::optional<Knots> knots;
        Law law;
        Law expectedLaw;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"same law and curve", curve, knots, Law::saturateRaw, Law::saturateRaw, true},
        {"other expected law", curve, knots, Law::saturateRaw, Law::ptKnotClamp, false},
        {"no curve", std::nullopt, knots, Law::saturateRaw, Law::saturateRaw, false},
        {"no knots", curve, std::nullopt, Law::saturateRaw, Law::saturateRaw, false},
        {"empty knots", Curve{}, Knots{}, Law::saturateRaw, Law::saturateRaw, false},
        {"edited curve", changed, knots, Law::saturateRaw, Law::saturateRaw, false},
        {"native knots as stored", Curve{{0, 0, 0}, {100, 100, 0}}, knots, Law::ptKnotClamp,
         Law::ptKnotClamp, true},
        {"knots the law refuses", Curve{{0, 1, 0}}, Knots{{0, 0.5, 0}}, Law::ptKnotClamp,
         Law::ptKnotClamp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Projection::matchingSourceLane(c.curve, c.knots, c.law, c.expectedLaw);
        EXPECT_EQ(result.has_value(), c.matches);
        if (result) {
            EXPECT_EQ(*result, *c.knots);
        }
    }
}

TEST(QVXFlatPanCurveProjection, MatchingBalanceSourceNeedsBothCurves) {
    const Knots balance = {{0, -50, 0}, {100, 50, 0}};
    const auto [left, right] = Projection::balanceCurves(balance);
    const QVXFlatPanSourceState raw{Law::saturateRaw, std::nullopt, std::nullopt, balance};
    QVXFlatPanSourceState native = raw;
    native.law = Law::ptKnotClamp;
    QVXFlatPanSourceState noBalance = raw;
    noBalance.balance.reset();
    QVXFlatPanSourceState refused = raw;
    refused.balance = Knots{{3, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* name;
        std::optional<Curve> left;
        std::optional<Curve> right;
        std::optional<QVXFlatPanSourceState> state;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"both curves agree", left, right, raw, true},
        {"no state", left, right, std::nullopt, false},
        {"native law", left, right, native, false},
        {"no balance", left, right, noBalance, false},
        {"refused knots", left, right, refused, false},
        {"left missing", std::nullopt, right, raw, false},
        {"sides swapped", right, left, raw, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Projection::matchingBalanceSource(c.left, c.right, c.state);
        EXPECT_EQ(result.has_value(), c.matches);
        if (result) {
            EXPECT_EQ(*result, balance);
        }
    }
}

TEST(QVXFlatPanCurvePoint, NaNValueNeverEquals) {
    const QVXFlatPanCurvePoint point{0, std::nan(""), 0};
    EXPECT_FALSE(point == point);
}

}  // namespace
}  // namespace mavrelund
