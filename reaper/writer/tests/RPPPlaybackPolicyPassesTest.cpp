#include "core/model/QVXError.hpp"
#include "core/model/QVXSession.hpp"
#include "policy/fades/SplineFadePresets.hpp"
#include "policy/fades/TargetClipPolicy.hpp"
#include "reaper/writer/QVXToRPPNativeFadeLaw.hpp"
#include "reaper/writer/RPPFadeQualification.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

TargetFadeCurveListeners reaperListeners() {
    return {RPPFadeQualification::curveHasReaperFamily, RPPFadeQualification::curveInReaperFamily,
            RPPFadeQualification::curveFromReaperParameters,
            RPPFadeQualification::crossfadePairHasReaperFamily};
}

// The three passes as the REAPER writer runs them.
QVXSession reaperPasses(QVXSession session) {
    const TargetFadeCurveListeners listeners = reaperListeners();
    session = playbackPolicyClipPass(std::move(session));
    session = playbackPolicyFadePass("REAPER", listeners, std::move(session));
    return playbackPolicyCrossfadePass("Reaper", 1.1, listeners, std::move(session));
}

QVXFadeCurve side(std::string interpolation, std::vector<QVXFadeGeometry::Point> knots,
                  double length = 1000) {
    QVXFadeGeometry geometry;
    geometry.startSamples = 5000;
    geometry.endSamples = 5000 + length;
    geometry.interpolation = std::move(interpolation);
    geometry.points = std::move(knots);
    geometry.frame = {0, length, 0, 1};
    QVXFadeCurve curve;
    curve.geometry = geometry;
    return curve;
}

std::vector<QVXFadeGeometry::Point> preset(SplineFadePresetList list, std::size_t index) {
    std::vector<QVXFadeGeometry::Point> knots;
    for (const SplineFadePresetPoint& p : splineFadePresets(list).at(index))
        knots.push_back({p.position * 1000, p.value});
    return knots;
}

QVXFade crossfade(std::int64_t source, QVXFadeCurve outgoing, QVXFadeCurve incoming) {
    QVXFade fade;
    fade.sourceIndex = source;
    fade.direction = "crossfade";
    fade.start = 5000;
    fade.duration = 1000;
    fade.curveSlope = "equal_power";
    fade.crossfadeForm = 1;
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", outgoing, incoming};
    return fade;
}

// Every crossfade of the list, both sides, must have a form the native fade law proves.
void expectProvable(const std::vector<QVXNestedClip>& clips) {
    for (const QVXNestedClip& clip : clips) {
        for (const QVXFade& fade : clip.fades) {
            if (!fade.crossfadeCurves)
                continue;
            EXPECT_NO_THROW(
                QVXToRPPNativeFadeLaw::nativeReaperFade(fade.crossfadeCurves->incoming, true));
            EXPECT_NO_THROW(
                QVXToRPPNativeFadeLaw::nativeReaperFade(fade.crossfadeCurves->outgoing, false));
        }
        expectProvable(clip.materialMembers);
        if (clip.alternatives) {
            for (const QVXTake& take : clip.alternatives->takes)
                expectProvable({*take.clip});
        }
    }
}

TEST(RPPPlaybackPolicyPasses, CubaseShapedCrossfadesLeaveWithAProvableForm) {
    const QVXFadeCurve presetOut = side("spline", preset(SplineFadePresetList::out, 2));
    const QVXFadeCurve presetIn = side("spline", preset(SplineFadePresetList::in, 2));
    const QVXFadeCurve customOut = side("spline", {{0, 1}, {130, 0.93}, {640, 0.2}, {1000, 0}});
    const QVXFadeCurve customIn = side("spline", {{0, 0}, {370, 0.81}, {1000, 1}});
    const QVXFadeCurve dampedIn = side("damped_spline", {{0, 0}, {1000, 1}});
    const QVXFadeCurve linearOut = side("linear", {{0, 1}, {1000, 0}});
    const QVXFadeCurve linearIn = side("linear", {{0, 0}, {1000, 1}});

    QVXNestedClip member;
    member.name = "Member";
    member.fades = {crossfade(3, customOut, presetIn)};
    QVXNestedClip takeClip;
    takeClip.fades = {crossfade(4, presetOut, dampedIn)};
    QVXNestedClip clip;
    clip.name = "Dialogue";
    clip.fades = {crossfade(1, presetOut, presetIn), crossfade(2, customOut, customIn),
                  crossfade(5, linearOut, linearIn)};
    clip.materialMembers = {member};
    QVXTake take;
    take.clip = takeClip;
    clip.alternatives = QVXClipAlternatives{{take}, 0};

    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {clip, clip};

    const QVXSession result = reaperPasses(session);
    expectProvable(result.tracks[0].clips);

    const QVXNestedClip& first = result.tracks[0].clips[0];
    ASSERT_EQ(first.fades.size(), 3u);
    // Preset sides keep their shape in REAPER form.
    ASSERT_TRUE(first.fades[0].crossfadeCurves);
    EXPECT_EQ(first.fades[0].crossfadeCurves->incoming.rppFamily, 0);
    EXPECT_EQ(first.fades[0].crossfadeCurves->incoming.curvature, -0.5);
    EXPECT_FALSE(first.fades[0].crossfadeCurves->incoming.geometry);
    // Custom sides fall back to equal power.
    EXPECT_FALSE(first.fades[1].crossfadeCurves);
    EXPECT_EQ(first.fades[1].curveSlope, "equal_power");
    EXPECT_EQ(first.fades[1].rppFamily, 1.1);
    // A linear crossfade becomes equal gain.
    EXPECT_EQ(first.fades[2].curveSlope, "equal_gain");
    EXPECT_FALSE(first.materialMembers.at(0).fades.at(0).crossfadeCurves);
    EXPECT_FALSE(first.alternatives->takes.at(0).clip->fades.at(0).crossfadeCurves);

    // Nothing was removed; each fallen-back crossfade is reported once per owner: the two
    // copies of the top-level crossfade share one, members and takes have one each.
    std::vector<std::string> details;
    for (const QVXSourceReadIssue& issue : result.sourceReadIssues) {
        EXPECT_EQ(issue.problem, "fade.unrepresentable");
        details.push_back(issue.subject + " | " + issue.presentation->values.at("fadeIdentity"));
    }
    const std::vector<std::string> expected = {
        "Dialogue | track:0:main:2:5000:1000:crossfade",
        "Member | track:0:main:group:0:3:5000:1000:crossfade",
        "Audio clip | track:0:main:take:0:0:4:5000:1000:crossfade",
        "Member | track:0:main:group:1:3:5000:1000:crossfade",
        "Audio clip | track:0:main:take:1:0:4:5000:1000:crossfade",
    };
    EXPECT_EQ(details, expected);
}

TEST(RPPPlaybackPolicyPasses, FadePassConvertsOrRemovesPlainFades) {
    const auto plain = [](std::string direction, QVXFadeCurve outgoing, QVXFadeCurve incoming) {
        QVXFade fade;
        fade.direction = std::move(direction);
        fade.duration = 1000;
        fade.crossfadeCurves = QVXCrossfadeCurves{"none", outgoing, incoming};
        return fade;
    };
    QVXFade sloped = plain("fade_in", QVXFadeCurve{}, QVXFadeCurve{});
    sloped.nativeCurveSlot = QVXCurveSlot{3, 0, 0, 0, 0};  // no REAPER curve for this slot
    QVXNestedClip clip;
    clip.fades = {
        plain("fade_in", QVXFadeCurve{}, side("linear", {{0, 0}, {1000, 1}})),
        plain("fade_out", side("spline", {{0, 1}, {222, 0.4}, {1000, 0}}), QVXFadeCurve{}), sloped,
        crossfade(9, side("spline", {{0, 1}, {222, 0.4}, {1000, 0}}),
                  side("linear", {{0, 0}, {1000, 1}}))};
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {clip};

    const QVXSession result =
        playbackPolicyFadePass("REAPER", reaperListeners(), std::move(session));
    const std::vector<QVXFade>& fades = result.tracks[0].clips[0].fades;
    ASSERT_EQ(fades.size(), 3u);
    EXPECT_FALSE(fades[0].crossfadeCurves->incoming.geometry);
    EXPECT_EQ(fades[0].crossfadeCurves->incoming.rppFamily, 0);
    EXPECT_EQ(fades[1], sloped);
    // The crossfade is left to the crossfade pass.
    EXPECT_TRUE(fades[2].crossfadeCurves->outgoing.geometry);
    ASSERT_EQ(result.sourceReadIssues.size(), 1u);
    EXPECT_EQ(result.sourceReadIssues[0].detail,
              "The fade cannot be encoded for REAPER; the clip and other supported data were "
              "retained.");
}

}  // namespace
}  // namespace mavrelund
