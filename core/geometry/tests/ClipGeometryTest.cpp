#include "core/geometry/ClipGeometry.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::Failure;
using geometry_test::failureOf;
using geometry_test::point;
using geometry_test::sampleCurve;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

const Failure kRetainedGeometry{"clip.exactSourceDurationSamples",
                                "invalid retained source geometry"};
const Failure kOutsidePlacement{"clip.sourceWindow",
                                "retained timeline outside original placement"};
const Failure kOutsideCurve{"clip.sourceTimeCurve", "retained window outside the clip's own curve"};

TEST(ClipGeometryTest, ExactSpanLength) {
    EXPECT_EQ(exactSpanLength(0, 100, std::nullopt, 100.25), 100.25);
    EXPECT_EQ(exactSpanLength(0, 100, std::nullopt, std::nullopt), 100.0);
    EXPECT_EQ(exactSpanLength(10, 100, 9.5, std::nullopt), 90.5);
    // The integer difference would overflow: floats take over.
    EXPECT_EQ(exactSpanLength(kMin, kMax, std::nullopt, std::nullopt), 18446744073709551616.0);
    // Exactly representable large positions keep their integer difference.
    EXPECT_EQ(exactSpanLength(kMax - 1, kMax, std::nullopt, std::nullopt), 1.0);
}

TEST(ClipGeometryTest, SourceWindowRoundingUsesTheRoundedEnds) {
    struct Case {
        const char* name;
        double sourceIn;
        double duration;
        std::optional<RoundedSourceWindow> expected;
    };
    const Case cases[] = {
        {"tie at the start goes down", 0.5, 1.0, RoundedSourceWindow{0, 2}},
        {"both ends tie", 1.5, 1.0, RoundedSourceWindow{2, 0}},
        {"negative zero", -0.0, -0.0, RoundedSourceWindow{0, 0}},
        {"plain", 900.0, 1200.0, RoundedSourceWindow{900, 1200}},
        {"negative source-in", -0.25, 1.0, std::nullopt},
        {"negative duration", 1.0, -0.25, std::nullopt},
        {"infinite duration", 1.0, kInf, std::nullopt},
        {"NaN source-in", std::nan(""), 1.0, std::nullopt},
        {"end overflows doubles", 1e308, 1e308, std::nullopt},
        {"end past 64 bits", 9.2e18, 1e17, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RoundedSourceWindow> rounded;
        const auto failure =
            failureOf([&] { rounded = roundedSourceWindow(c.sourceIn, c.duration); });
        EXPECT_EQ(rounded, c.expected);
        if (!c.expected) {
            EXPECT_EQ(failure, kRetainedGeometry);
        }
    }
}

TEST(ClipGeometryTest, RetainedSourceWindow) {
    using QVXSourceWindowProjection::window;
    using Window = QVXSourceWindowProjection::Window;
    EXPECT_EQ(window(0, 100, 0, 100, 5, 100, 0.25, 1), (Window{5, 100, 0.25}));
    EXPECT_EQ(window(0, 100, 20, 60, 5, 200, 0, 2), (Window{45, 80, 20}));
    EXPECT_EQ(window(0, 100, 20, 100, 5, 200, 0, 2), (Window{45, 160, 20}));
    struct Case {
        const char* name;
        std::int64_t cutStart;
        std::int64_t cutEnd;
        double exactStart;
        double playRate;
    };
    const Case refused[] = {
        {"empty cut", 100, 100, 0, 1},           {"cut before the clip", -1, 50, 0, 1},
        {"cut past the clip", 50, 101, 0, 1},    {"head before the exact start", 10, 50, 10.5, 1},
        {"tail past the window", 0, 99, 0, 1.5}, {"zero rate", 10, 50, 0, 0},
        {"infinite start", 10, 50, kInf, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] {
                      window(0, 100, c.cutStart, c.cutEnd, 0, 100, c.exactStart, c.playRate);
                  }),
                  kRetainedGeometry);
    }
}

TEST(ClipGeometryTest, SourcePositionThroughRateOrCurve) {
    QVXNestedClip plain = clipAt(1000, 2000, 500, 2);
    EXPECT_EQ(sourcePosition(plain, 1000), 500);
    EXPECT_EQ(sourcePosition(plain, 1100), 700);

    QVXNestedClip warped = clipAt(0, 300, 0);
    warped.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 200)});
    struct Case {
        const char* name;
        double x;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"start", 0, 0},
        {"inside", 100, 50},
        {"end of the curve", 200, 100},
        {"slope one after the curve", 250, 150},
        {"slope one before the curve", -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sourcePosition(warped, c.x), c.expected);
    }

    // Curves that cannot be read answer none.
    QVXNestedClip flat = warped;
    flat.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 0)});
    EXPECT_EQ(sourcePosition(flat, 10), std::nullopt);
    flat.sourceTimeCurve = sampleCurve({point(0, 0)});
    EXPECT_EQ(sourcePosition(flat, 10), std::nullopt);

    // A tick curve needs a warp context and stays inside its points.
    QVXNestedClip ticks = warped;
    ticks.sourceTimeCurve->positionIsTicks = true;
    EXPECT_EQ(sourcePosition(ticks, 100), std::nullopt);
    const WarpContext twoTicksPerSample = [](double x) { return 2 * x; };
    EXPECT_EQ(sourcePosition(ticks, 50, twoTicksPerSample), 50);
    EXPECT_EQ(sourcePosition(ticks, 101, twoTicksPerSample), std::nullopt);
    // A source-in outside a strict tick curve has no anchor.
    ticks.sourceIn = 150;
    EXPECT_EQ(sourcePosition(ticks, 0, twoTicksPerSample), std::nullopt);
}

TEST(ClipGeometryTest, LinearCuts) {
    const QVXNestedClip clip = clipAt(1000, 2000, 500);
    const QVXNestedClip cut = retainingTimeline(clip, 1200, 1800);
    EXPECT_EQ(cut.start, 1200);
    EXPECT_EQ(cut.end, 1800);
    EXPECT_EQ(cut.sourceIn, 700);
    EXPECT_EQ(cut.exactStartSamples, std::nullopt);
    EXPECT_EQ(cut.exactEndSamples, std::nullopt);
    EXPECT_EQ(cut.exactSourceInSamples, std::nullopt);
    EXPECT_EQ(cut.exactSourceDurationSamples, std::nullopt);

    QVXNestedClip withExactEnd = clip;
    withExactEnd.exactEndSamples = 2000.25;
    EXPECT_EQ(retainingTimeline(withExactEnd, 1200, 2000).exactEndSamples, 2000.25);
    EXPECT_EQ(retainingTimeline(withExactEnd, 1200, 1800).exactEndSamples, 1800.0);

    const QVXNestedClip fast = retainingTimeline(clipAt(1000, 2000, 500, 2), 1200, 1800);
    EXPECT_EQ(fast.exactSourceInSamples, 900.0);
    EXPECT_EQ(fast.exactSourceDurationSamples, 1200.0);
    EXPECT_EQ(fast.sourceIn, 900);
    EXPECT_EQ(fast.exactStartSamples, 1200.0);
    EXPECT_EQ(fast.exactEndSamples, 1800.0);
    EXPECT_EQ(fast.playRate, 2);

    // Keeping the start keeps the exact start (or the integer one as float).
    QVXNestedClip exact = clipAt(1000, 2000, 500, 0.5);
    exact.exactStartSamples = 999.75;
    const QVXNestedClip head = retainingTimeline(exact, 1000, 1500);
    EXPECT_EQ(head.exactStartSamples, 999.75);
    EXPECT_EQ(head.exactSourceInSamples, 500.0);
    EXPECT_EQ(head.exactSourceDurationSamples, (1500 - 999.75) * 0.5);
    EXPECT_EQ(head.exactEndSamples, 1500.0);
}

TEST(ClipGeometryTest, CutsMoveTheSyncPoint) {
    QVXNestedClip clip = clipAt(1000, 2000, 500);
    clip.syncOffsetSamples = 100;
    clip.exactSyncOffsetSamples = 100.5;
    const QVXNestedClip cut = retainingTimeline(clip, 1300, 2000);
    EXPECT_EQ(cut.syncOffsetSamples, -200);
    EXPECT_EQ(cut.exactSyncOffsetSamples, -199.5);

    // Cutting to its own placement returns the clip even with an extreme sync offset.
    clip.syncOffsetSamples = kMin;
    EXPECT_EQ(retainingTimeline(clip, 1000, 2000), clip);
    EXPECT_EQ(failureOf([&] { retainingTimeline(clip, 1001, 2000); }),
              (Failure{"clip.syncOffset", "sync overflow"}));
}

TEST(ClipGeometryTest, CutRefusals) {
    QVXNestedClip huge = clipAt(kMin, kMax, 0);
    QVXNestedClip farSource = clipAt(0, 100, kMax - 5);
    QVXNestedClip negativeSource = clipAt(0, 100, -10);
    QVXNestedClip badRate = clipAt(0, 100, 0, 0);
    QVXNestedClip exactPastEnd = clipAt(0, 100, 0, 1.5);
    exactPastEnd.exactSourceDurationSamples = 60;
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::int64_t from;
        std::int64_t to;
        Failure failure;
    };
    const Case cases[] = {
        {"before the placement", clipAt(1000, 2000, 500), 900, 1800, kOutsidePlacement},
        {"past the placement", clipAt(1000, 2000, 500), 1200, 2001, kOutsidePlacement},
        {"empty window", clipAt(1000, 2000, 500), 1500, 1500, kOutsidePlacement},
        {"timeline span overflows", huge, 0, 10, {"clip.sourceWindow", "timeline overflow"}},
        {"source head overflows", farSource, 10, 100, {"clip.sourceIn", "source head overflow"}},
        {"negative source head", negativeSource, 5, 100, {"clip.sourceIn", "source head overflow"}},
        {"zero play rate", badRate, 10, 100, kRetainedGeometry},
        {"tail past the exact window", exactPastEnd, 0, 50, kRetainedGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { retainingTimeline(c.clip, c.from, c.to); }), c.failure);
    }
}

TEST(ClipGeometryTest, CutsAlongABendingCurveNeedAWarpContext) {
    QVXNestedClip clip = clipAt(0, 300, 0);
    clip.exactSourceDurationSamples = 200;
    clip.playRate = 200.0 / 300.0;
    clip.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 100), point(200, 300)});
    const WarpContext identity = [](double x) { return x; };

    const QVXNestedClip alongCurve = retainingTimeline(clip, 100, 300, identity);
    EXPECT_EQ(alongCurve.exactSourceInSamples, 100.0);
    EXPECT_EQ(alongCurve.exactSourceDurationSamples, 100.0);
    EXPECT_EQ(alongCurve.sourceIn, 100);
    EXPECT_EQ(alongCurve.playRate, 0.5);
    EXPECT_EQ(alongCurve.exactStartSamples, 100.0);
    EXPECT_EQ(alongCurve.exactEndSamples, std::nullopt);
    EXPECT_EQ(alongCurve.sourceTimeCurve, clip.sourceTimeCurve);

    // Without a context the same cut goes by the play rate.
    const QVXNestedClip linear = retainingTimeline(clip, 100, 300);
    EXPECT_NEAR(*linear.exactSourceInSamples, 200.0 / 3.0, 1e-12);
    EXPECT_EQ(linear.playRate, clip.playRate);

    // A looping clip is always cut linearly.
    QVXNestedClip looping = clip;
    looping.loop = true;
    EXPECT_EQ(retainingTimeline(looping, 100, 300, identity).playRate, clip.playRate);

    // A retained window that ends before it starts on the curve is refused.
    QVXNestedClip shortSource = clip;
    shortSource.exactSourceDurationSamples = 50;
    EXPECT_EQ(failureOf([&] { retainingTimeline(shortSource, 100, 300, identity); }),
              kOutsideCurve);
    // So is one whose exact end contradicts its integer end and leaves no span.
    QVXNestedClip contradicting = clip;
    contradicting.exactEndSamples = 100.0;
    EXPECT_EQ(failureOf([&] { retainingTimeline(contradicting, 100, 300, identity); }),
              kOutsideCurve);
}

TEST(ClipGeometryTest, CutAlongATickCurve) {
    QVXNestedClip clip = clipAt(0, 100, 0);
    QVXSourceTimeCurve curve = sampleCurve({point(0, 0), point(100, 400)});
    curve.positionIsTicks = true;
    clip.sourceTimeCurve = curve;
    // Ticks run twice as fast as samples in the second half of the clip.
    const WarpContext ticks = [](double x) { return x <= 50 ? 2 * x : 100 + 4 * (x - 50); };
    const QVXNestedClip cut = retainingTimeline(clip, 50, 100, ticks);
    EXPECT_EQ(cut.exactSourceInSamples, 25.0);
    EXPECT_EQ(cut.exactSourceDurationSamples, 75.0);
    EXPECT_EQ(cut.playRate, 1.5);
    EXPECT_EQ(cut.start, 50);
}

TEST(ClipGeometryTest, WideningAnIntegerClip) {
    QVXNestedClip clip = clipAt(1000, 2000, 800);
    const QVXNestedClip wide = extendingTimeline(clip, 500, 2500);
    EXPECT_EQ(wide.start, 500);
    EXPECT_EQ(wide.end, 2500);
    EXPECT_EQ(wide.sourceIn, 300);
    EXPECT_EQ(wide.exactStartSamples, 500.0);
    EXPECT_EQ(wide.exactEndSamples, 2500.0);
    EXPECT_EQ(wide.exactSourceInSamples, 300.0);
    EXPECT_EQ(wide.exactSourceDurationSamples, 2000.0);

    clip.sourceIn = 300;
    EXPECT_EQ(failureOf([&] { extendingTimeline(clip, 500, 2500); }), kRetainedGeometry);
    EXPECT_EQ(extendingTimeline(clip, 1000, 2000), clip);

    clip.sourceIn = 800;
    clip.syncOffsetSamples = 10;
    clip.exactSyncOffsetSamples = 10.5;
    const QVXNestedClip synced = extendingTimeline(clip, 900, 2000);
    EXPECT_EQ(synced.syncOffsetSamples, 110);
    EXPECT_EQ(synced.exactSyncOffsetSamples, 110.5);

    const Failure integerGeometry{"clip.sourceWindow", "invalid extended integer geometry"};
    QVXNestedClip exactPlaced = clip;
    exactPlaced.exactStartSamples = 1000.0;
    EXPECT_EQ(failureOf([&] { extendingTimeline(exactPlaced, 500, 2500); }), integerGeometry);
    EXPECT_EQ(failureOf([&] { extendingTimeline(clip, 1100, 2500); }), integerGeometry);
    EXPECT_EQ(failureOf([&] { extendingTimeline(clipAt(5, 5, 0), 0, 10); }), integerGeometry);
    EXPECT_EQ(failureOf([&] { extendingTimeline(clipAt(0, 10, 0, kInf), 0, 20); }),
              integerGeometry);
}

TEST(ClipGeometryTest, WideningPositionsBeyondDoublesStaysOnIntegers) {
    // Positions above 2^53 that doubles cannot hold exactly.
    const std::int64_t base = (1LL << 60) + 1;
    QVXNestedClip clip = clipAt(base, base + 1000, 5000);
    const QVXNestedClip wide = extendingTimeline(clip, base - 100, base + 1100);
    EXPECT_EQ(wide.start, base - 100);
    EXPECT_EQ(wide.end, base + 1100);
    EXPECT_EQ(wide.sourceIn, 4900);
    EXPECT_EQ(wide.exactSourceInSamples, std::nullopt);
    EXPECT_EQ(wide.exactStartSamples, std::nullopt);

    EXPECT_EQ(
        failureOf([&] { extendingTimeline(clipAt(base, base + 10, 5), base - 6, base + 10); }),
        (Failure{"clip.sourceIn", "extended source overflow"}));
    EXPECT_EQ(failureOf([&] { extendingTimeline(clipAt(1, kMax, 5), kMin + 1, kMax); }),
              (Failure{"clip.sourceWindow", "extended timeline overflow"}));

    // At another rate the relative values go through doubles.
    QVXNestedClip slow = clipAt(base, base + 1000, 5000, 0.5);
    const QVXNestedClip slowWide = extendingTimeline(slow, base - 100, base + 1100);
    EXPECT_EQ(slowWide.exactSourceInSamples, 4950.0);
    EXPECT_EQ(slowWide.exactSourceDurationSamples, 600.0);
    EXPECT_EQ(slowWide.sourceIn, 4950);
    QVXNestedClip unrepresentable = clipAt(base, base + 1000, base, 0.5);
    EXPECT_EQ(failureOf([&] { extendingTimeline(unrepresentable, base - 100, base + 1000); }),
              (Failure{"clip.sourceWindow", "unrepresentable relative source geometry"}));

    QVXNestedClip syncAtLimit = clip;
    syncAtLimit.syncOffsetSamples = kMax - 50;
    EXPECT_EQ(failureOf([&] { extendingTimeline(syncAtLimit, base - 100, base + 1000); }),
              (Failure{"clip.syncOffsetSamples", "extended sync overflow"}));
}

TEST(ClipGeometryTest, WideningToAnExactWindow) {
    QVXNestedClip clip = clipAt(1000, 2000, 800, 2);
    clip.exactStartSamples = 1000.5;
    const QVXNestedClip wide = extendingExactTimeline(clip, 900.25, 2100.5);
    EXPECT_EQ(wide.start, 900);
    EXPECT_EQ(wide.end, 2100);
    EXPECT_EQ(wide.exactStartSamples, 900.25);
    EXPECT_EQ(wide.exactEndSamples, 2100.5);
    EXPECT_EQ(wide.exactSourceInSamples, 800 - 100.25 * 2);
    EXPECT_EQ(wide.exactSourceDurationSamples, (100.5 + 100.25) * 2 + 999.5 * 2);
    EXPECT_EQ(wide.sourceIn, 600);
    EXPECT_EQ(wide.playRate, 2);
    EXPECT_EQ(extendingExactTimeline(clip, 1000.5, 2000), clip);

    const Failure geometry{"clip.sourceWindow", "invalid extended geometry"};
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(clip, 1001, 2100); }), geometry);
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(clip, 900, 1999); }), geometry);
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(clip, std::nan(""), 2100); }), geometry);
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(clip, 900, 1e19); }), geometry);
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(clip, -9.2e18, 9.2e18); }),
              (Failure{"clip.sourceWindow", "extended timeline overflow"}));

    QVXNestedClip synced = clip;
    synced.exactSyncOffsetSamples = 1.7976931348623157e308;
    synced.sourceIn = 1000;
    EXPECT_EQ(failureOf([&] { extendingExactTimeline(synced, 900, 2000); }),
              (Failure{"clip.exactSyncOffsetSamples", "extended sync overflow"}));
}

}  // namespace
}  // namespace mavrelund
