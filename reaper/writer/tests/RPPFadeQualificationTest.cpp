#include "reaper/writer/RPPFadeQualification.hpp"

#include "core/model/QVXFade.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using namespace RPPFadeQualification;

QVXFadeCurve drawn(std::vector<QVXFadeGeometry::Point> knots,
                   std::string interpolation = "linear") {
    QVXFadeGeometry geometry;
    geometry.interpolation = std::move(interpolation);
    geometry.points = std::move(knots);
    geometry.frame = {0, 100, 0, 1};
    QVXFadeCurve curve;
    curve.curvature = 0.25;
    curve.startFraction = 0.1;
    curve.geometry = geometry;
    return curve;
}

const QVXFadeCurve linearOut = drawn({{0, 1}, {100, 0}});
const QVXFadeCurve linearIn = drawn({{0, 0}, {100, 1}});
const QVXFadeCurve customIn = drawn({{0, 0}, {37, 0.8}, {100, 1}}, "spline");

TEST(RPPFadeQualification, CurvesWithAndWithoutAReaperForm) {
    EXPECT_TRUE(curveHasReaperFamily(QVXFadeCurve{}, true));
    EXPECT_TRUE(curveHasReaperFamily(linearOut, false));
    EXPECT_FALSE(curveHasReaperFamily(customIn, true));

    EXPECT_EQ(curveInReaperFamily(QVXFadeCurve{}, true), QVXFadeCurve{});
    EXPECT_EQ(curveInReaperFamily(customIn, true), customIn);
    const QVXFadeCurve native = curveInReaperFamily(linearOut, false);
    EXPECT_FALSE(native.geometry);
    EXPECT_EQ(native.rppFamily, 0);
    EXPECT_EQ(native.curvature, 0);
    EXPECT_TRUE(native.curvatureIsKnown);
    EXPECT_EQ(native.startFraction, 0.1);
}

TEST(RPPFadeQualification, CrossfadePairs) {
    QVXFade fade;
    fade.direction = "crossfade";
    EXPECT_TRUE(crossfadePairHasReaperFamily(fade));
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", linearOut, linearIn};
    EXPECT_TRUE(crossfadePairHasReaperFamily(fade));
    fade.crossfadeCurves->incoming = customIn;
    EXPECT_FALSE(crossfadePairHasReaperFamily(fade));
    fade.crossfadeCurves->incoming = linearIn;
    fade.crossfadeCurves->outgoing = linearIn;  // rises where it should fall
    EXPECT_FALSE(crossfadePairHasReaperFamily(fade));
}

TEST(RPPFadeQualification, CurveFromReaperParametersGivesOnlyLegacyCurves) {
    // Slots whose nearest REAPER curve is a legacy one give a curve in REAPER form; anything
    // else gives none. Whatever the answer, a given curve never keeps its geometry.
    int accepted = 0;
    for (std::int16_t value = -40; value <= 40; value += 4) {
        for (const bool isFadeIn : {true, false}) {
            const QVXCurveSlot slot{1, 0, value, 0, 0};
            const std::optional<QVXFadeCurve> curve =
                curveFromReaperParameters(linearIn, slot, isFadeIn);
            if (!curve)
                continue;
            ++accepted;
            EXPECT_FALSE(curve->geometry);
            EXPECT_TRUE(curve->curvatureIsKnown);
            EXPECT_TRUE(curve->rppFamily);
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_FALSE(curveFromReaperParameters(linearIn, QVXCurveSlot{3, 0, 0, 0, 0}, true));
}

}  // namespace
}  // namespace mavrelund
