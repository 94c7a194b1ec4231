#include "core/geometry/ClipGainEnvelope.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::Failure;
using geometry_test::failureOf;
using Exact = QVXExactGainBreakpoint;
using Envelope = std::vector<Exact>;

constexpr double kInf = std::numeric_limits<double>::infinity();
const Failure kOutOfRange{"clip.exactGainBreakpoints",
                          "source gain coordinate exceeds the supported range"};
const Failure kUnqualified{"clip.gainBreakpoints", "unqualified source-gain window boundary"};

TEST(ClipGainEnvelopeTest, SplitKeepsTheExactListOnlyForFractionalPositions) {
    struct Case {
        const char* name;
        Envelope input;
        std::vector<QVXGainBreakpoint> integer;
        bool keepsExact;
    };
    const Case cases[] = {
        {"fractional", {{10.0, -6, 0}, {20.5, 0, 1}}, {{10, -6, 0}, {20, 0, 1}}, true},
        {"whole", {{10.0, -6, 0}, {20.0, 0, 0}}, {{10, -6, 0}, {20, 0, 0}}, false},
        {"tie to even upwards", {{21.5, -3, 0}}, {{22, -3, 0}}, true},
        {"negative positions", {{-4.0, 1, 0}}, {{-4, 1, 0}}, false},
        {"empty", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitGainBreakpoints split = splitExactGainBreakpoints(c.input);
        EXPECT_EQ(split.integer, c.integer);
        EXPECT_EQ(split.exact.has_value(), c.keepsExact);
        if (split.exact) {
            EXPECT_EQ(*split.exact, c.input);
        }
    }
    for (const double bad : {kInf, std::nan(""), 9.3e18, -9.3e18}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(failureOf([&] {
                      splitExactGainBreakpoints({{0, 0, 0}, {bad, 0, 0}});
                  }),
                  kOutOfRange);
    }
}

TEST(ClipGainEnvelopeTest, StoringAndResolvingRoundTrip) {
    QVXNestedClip clip;
    EXPECT_EQ(resolvedExactGainBreakpoints(clip), std::nullopt);
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{0, -6, 0}};
    EXPECT_EQ(resolvedExactGainBreakpoints(clip), (Envelope{{0.0, -6, 0}}));

    setExactGainBreakpoints(clip, {{1.25, -1, 0}, {8, 2, 0}});
    EXPECT_EQ(clip.gainBreakpoints, (std::vector<QVXGainBreakpoint>{{1, -1, 0}, {8, 2, 0}}));
    EXPECT_EQ(resolvedExactGainBreakpoints(clip), (Envelope{{1.25, -1, 0}, {8, 2, 0}}));

    const QVXNestedClip before = clip;
    EXPECT_EQ(failureOf([&] { setExactGainBreakpoints(clip, {{kInf, 0, 0}}); }), kOutOfRange);
    EXPECT_EQ(clip, before);
}

TEST(ClipGainEnvelopeTest, WindowCutPutsABreakpointOnEachBoundary) {
    const Envelope envelope = {{30, -12, 0}, {10, -6, 0}, {20, 0, 0}};
    struct Case {
        const char* name;
        double from;
        double to;
        Envelope expected;
    };
    const Case cases[] = {
        {"inside two segments", 15, 25, {{15, -3, 0}, {20, 0, 0}, {25, -6, 0}}},
        {"on breakpoints", 20, 30, {{20, 0, 0}, {30, -12, 0}}},
        {"around everything",
         0,
         40,
         {{0, -6, 0}, {10, -6, 0}, {20, 0, 0}, {30, -12, 0}, {40, -12, 0}}},
        {"between two breakpoints", 12, 14, {{12, -4.8, 0}, {14, -3.6, 0}}},
        {"zero-length window on a breakpoint", 20, 20, {{20, 0, 0}}},
        {"zero-length window inside", 25, 25, {{25, -6, 0}}},
        {"past the end", 50, 60, {{50, -12, 0}, {60, -12, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Envelope cut = gainBreakpointsInWindow(envelope, c.from, c.to);
        ASSERT_EQ(cut.size(), c.expected.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(cut[i].pos, c.expected[i].pos);
            EXPECT_NEAR(cut[i].dB, c.expected[i].dB, 1e-12);
            EXPECT_EQ(cut[i].shape, c.expected[i].shape);
        }
    }
    EXPECT_TRUE(gainBreakpointsInWindow({}, 0, 10).empty());
}

TEST(ClipGainEnvelopeTest, BoundaryInsideACurvedSegmentNeedsEqualLevels) {
    EXPECT_EQ(failureOf([] {
                  gainBreakpointsInWindow({{0, -6, 1}, {10, 0, 0}}, 5, 10);
              }),
              kUnqualified);
    // The same levels at both ends: the level is used with the segment's shape.
    const Envelope flat = gainBreakpointsInWindow({{0, -6, 1}, {10, -6, 0}}, 5, 10);
    EXPECT_EQ(flat, (Envelope{{5, -6, 1}, {10, -6, 0}}));
    // Silence to silence is flat too; silence to a level cannot be interpolated.
    EXPECT_EQ(gainValueAtBoundary(5, Envelope{{0, -kInf, 0}, {10, -kInf, 0}}),
              (Exact{5, -kInf, 0}));
    EXPECT_EQ(failureOf([] {
                  gainValueAtBoundary(5, Envelope{{0, -kInf, 0}, {10, 0, 0}});
              }),
              kUnqualified);
    EXPECT_EQ(failureOf([] { gainValueAtBoundary(5, Envelope{}); }), kUnqualified);
    // Levels so far apart that the interpolation overflows.
    EXPECT_EQ(failureOf([] {
                  gainValueAtBoundary(5, Envelope{{0, -1.7e308, 0}, {10, 1.7e308, 0}});
              }),
              kUnqualified);
}

}  // namespace
}  // namespace mavrelund
