#include "policy/fades/UnrepresentableCrossfadeFallback.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

// What the passes may change: the clip lists and the read issues.
bool sameContent(const QVXSession& a, const QVXSession& b) {
    return a.tracks == b.tracks && a.poolClips == b.poolClips &&
           a.sourceReadIssues == b.sourceReadIssues;
}

QVXFadeCurve sideCurve(std::vector<QVXFadeGeometry::Point> points, double length = 100,
                       std::string interpolation = "spline") {
    QVXFadeGeometry geometry;
    geometry.interpolation = std::move(interpolation);
    geometry.frame = {0, length, 0, 1};
    geometry.points = std::move(points);
    QVXFadeCurve curve;
    curve.geometry = geometry;
    return curve;
}

TEST(UnrepresentableCrossfadeFallback, ResamplesSidesOrRefuses) {
    // Unsorted points beyond the frame are sorted and clamped; the ramp is sampled linearly.
    const std::optional<std::vector<double>> gains =
        resampledSideGains(sideCurve({{100, 1}, {-5, 0}, {50, 0.25}}), true);
    ASSERT_TRUE(gains);
    ASSERT_EQ(gains->size(), 21u);
    EXPECT_DOUBLE_EQ((*gains)[0], 0);
    EXPECT_DOUBLE_EQ((*gains)[5], 0.125);
    EXPECT_DOUBLE_EQ((*gains)[10], 0.25);
    EXPECT_DOUBLE_EQ((*gains)[15], 0.625);
    EXPECT_DOUBLE_EQ((*gains)[20], 1);

    QVXFadeCurve noGeometry;
    QVXFadeCurve threeEntryFrame = sideCurve({{0, 1}, {100, 0}});
    threeEntryFrame.geometry->frame = {0, 100, 0};
    const struct {
        const char* name;
        QVXFadeCurve curve;
        bool incoming;
    } refused[] = {
        {"no geometry", noGeometry, false},
        {"three-entry frame", threeEntryFrame, false},
        {"zero length", sideCurve({{0, 1}, {0, 0}}, 0), false},
        {"one point", sideCurve({{0, 1}}), false},
        {"wrong start gain", sideCurve({{0, 0.9}, {100, 0}}), false},
        {"wrong end gain", sideCurve({{0, 0}, {100, 0.9}}), true},
        {"not finite",
         sideCurve({{0, 0}, {50, std::numeric_limits<double>::quiet_NaN()}, {100, 1}}), true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(resampledSideGains(c.curve, c.incoming));
    }
}

struct PassRun {
    QVXSession session;
    std::vector<QVXSourceReadIssue> issues;
    std::vector<std::string> offered;
};

// A target that draws only "linear" sides, replaces a side whose samples it is given by a
// marked curve unless `chooseNothing`, and normalises by marking the side.
PassRun run(const QVXSession& session, bool chooseNothing = false) {
    PassRun result;
    UnrepresentableCrossfadeTarget target;
    target.name = "REAPER";
    target.isRepresentable = [](const QVXFadeCurve& side, bool) {
        return !side.geometry || side.geometry->interpolation == "linear";
    };
    target.choose = [&result, chooseNothing](const QVXFadeCurve&, const std::vector<double>&,
                                             bool incoming) -> std::optional<QVXFadeCurve> {
        result.offered.push_back(incoming ? "in" : "out");
        if (chooseNothing)
            return std::nullopt;
        QVXFadeCurve chosen;
        chosen.rppFamily = 3;
        return chosen;
    };
    target.normalize = [](const QVXFadeCurve& side, bool incoming) {
        QVXFadeCurve normalized = side;
        normalized.curveSlope = incoming ? "in" : "out";
        return normalized;
    };
    target.fallbackFamily = 1.1;
    std::set<std::string> keys;
    result.session = approximatingUnrepresentableCrossfades(session, target, keys, result.issues);
    return result;
}

QVXFade crossfade(QVXFadeCurve outgoing, QVXFadeCurve incoming, std::int64_t start = 10) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.sourceIndex = 4;
    fade.start = start;
    fade.duration = 100;
    fade.curveSlope = "s_curve";
    fade.nativeCurveSlot = QVXCurveSlot{};
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", outgoing, incoming};
    return fade;
}

QVXSession sessionWith(std::vector<QVXNestedClip> clips) {
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = std::move(clips);
    return session;
}

QVXNestedClip clipWith(std::optional<std::string> name, std::vector<QVXFade> fades) {
    QVXNestedClip clip;
    clip.name = std::move(name);
    clip.fades = std::move(fades);
    return clip;
}

const QVXFadeCurve drawableOut = sideCurve({{0, 1}, {100, 0}}, 100, "linear");
const QVXFadeCurve drawableIn = sideCurve({{0, 0}, {100, 1}}, 100, "linear");
const QVXFadeCurve splineOut = sideCurve({{0, 1}, {30, 0.8}, {100, 0}});
const QVXFadeCurve splineIn = sideCurve({{0, 0}, {70, 0.8}, {100, 1}});
const QVXFadeCurve brokenOut = sideCurve({{0, 0.5}, {100, 0}});

TEST(UnrepresentableCrossfadeFallback, DrawableCrossfadesAndOddSpansAreLeftAlone) {
    const QVXSession session = sessionWith({clipWith(
        "A", {crossfade(drawableOut, drawableIn),
              [] {
                  QVXFade zero = crossfade(splineOut, splineIn);
                  zero.duration = 0;
                  return zero;
              }(),
              crossfade(splineOut, splineIn, std::numeric_limits<std::int64_t>::max() - 50)})});
    const PassRun result = run(session);
    EXPECT_TRUE(sameContent(result.session, session));
    EXPECT_TRUE(result.issues.empty());
    EXPECT_TRUE(result.offered.empty());
}

TEST(UnrepresentableCrossfadeFallback, ReplacesSidesAndReportsACrossfadeOnce) {
    const QVXFade fade = crossfade(splineOut, drawableIn);
    const PassRun result =
        run(sessionWith({clipWith("A", {fade}), clipWith(std::nullopt, {fade})}));
    const QVXFade& changed = result.session.tracks[0].clips[0].fades.at(0);
    ASSERT_TRUE(changed.crossfadeCurves);
    EXPECT_EQ(changed.crossfadeCurves->outgoing.rppFamily, 3);
    EXPECT_EQ(changed.crossfadeCurves->outgoing.curveSlope, "out");
    EXPECT_EQ(changed.crossfadeCurves->incoming.curveSlope, "in");
    EXPECT_EQ(changed.curveSlope, "s_curve");
    EXPECT_FALSE(changed.nativeCurveSlot);
    EXPECT_EQ(result.offered, (std::vector<std::string>{"out", "out"}));

    ASSERT_EQ(result.issues.size(), 1u);
    const QVXSourceReadIssue& issue = result.issues[0];
    EXPECT_EQ(issue.section, "Fade data");
    EXPECT_EQ(issue.subject, "A");
    EXPECT_EQ(issue.detail,
              "The fade shape cannot be reproduced exactly in REAPER; the closest available "
              "shape was applied.");
    EXPECT_EQ(issue.problem, "fade.unrepresentable");
    ASSERT_TRUE(issue.presentation);
    EXPECT_EQ(issue.presentation->key, UserMessageKey::clip_fadeApproximated);
    EXPECT_EQ(issue.presentation->location, "Dx");
    EXPECT_EQ(issue.presentation->target, UserMessageTarget::reaper);
    EXPECT_EQ(*issue.presentation->value("fadeIdentity"), "track:0:main:4:10:100:crossfade");
}

TEST(UnrepresentableCrossfadeFallback, ASideWithoutAFormFallsBackToEqualPower) {
    const PassRun result =
        run(sessionWith({clipWith(std::nullopt, {crossfade(brokenOut, splineIn)})}));
    const QVXFade& changed = result.session.tracks[0].clips[0].fades.at(0);
    EXPECT_FALSE(changed.crossfadeCurves);
    EXPECT_EQ(changed.curveSlope, "equal_power");
    EXPECT_EQ(changed.curvature, 0);
    EXPECT_TRUE(changed.curvatureIsKnown);
    EXPECT_EQ(changed.rppFamily, 1.1);
    // The outgoing side had no samples; the incoming side was still offered.
    EXPECT_EQ(result.offered, (std::vector<std::string>{"in"}));
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues[0].subject, "Audio clip");
    EXPECT_EQ(result.issues[0].detail,
              "The fade shape cannot be reproduced exactly in REAPER; an Equal Power shape was "
              "applied.");

    const PassRun nothingChosen =
        run(sessionWith({clipWith("A", {crossfade(splineOut, splineIn)})}), true);
    EXPECT_EQ(nothingChosen.offered, (std::vector<std::string>{"out", "in"}));
    EXPECT_FALSE(nothingChosen.session.tracks[0].clips[0].fades[0].crossfadeCurves);
}

}  // namespace
}  // namespace mavrelund
