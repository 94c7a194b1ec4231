#include "policy/fades/CrossfadeFidelityPolicy.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

// What the passes may change: the clip lists and the read issues.
bool sameContent(const QVXSession& a, const QVXSession& b) {
    return a.tracks == b.tracks && a.poolClips == b.poolClips &&
           a.sourceReadIssues == b.sourceReadIssues;
}

QVXFadeGeometry side(bool incoming, double end, std::vector<QVXFadeGeometry::Point> points = {}) {
    QVXFadeGeometry geometry;
    geometry.startSamples = 100;
    geometry.endSamples = 100 + end;
    geometry.interpolation = "linear";
    geometry.frame = {0, end, 0, 1};
    geometry.points = points.empty()
                          ? std::vector<QVXFadeGeometry::Point>{{0, incoming ? 0.0 : 1.0},
                                                                {end, incoming ? 1.0 : 0.0}}
                          : points;
    return geometry;
}

QVXFade linearCrossfade(double outgoingEnd = 1000, double incomingEnd = 1000) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.sourceIndex = 7;
    fade.start = 100;
    fade.duration = 999;
    fade.curveSlope = "linear";
    fade.shape = 0.3;
    fade.crossfadeMid = 0.6;
    fade.crossfadeForm = 2;
    fade.exactDurationSamples = 999.5;
    QVXCrossfadeCurves curves;
    curves.linkMode = "equal_gain";
    curves.outgoing.geometry = side(false, outgoingEnd);
    curves.incoming.geometry = side(true, incomingEnd);
    fade.crossfadeCurves = curves;
    return fade;
}

QVXSession sessionWith(std::vector<QVXFade> fades) {
    QVXNestedClip clip;
    clip.fades = std::move(fades);
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {clip};
    return session;
}

const QVXFade& onlyFade(const QVXSession& session) {
    return session.tracks.at(0).clips.at(0).fades.at(0);
}

TEST(CrossfadeFidelityPolicy, LinearSidesBecomeEqualGainKeepingTheOtherFields) {
    const QVXFade fade = linearCrossfade(999.6, 1000.4);
    const QVXFade normalized = onlyFade(normalizingLinearCrossfades(sessionWith({fade})));
    EXPECT_EQ(normalized.start, 100);
    EXPECT_EQ(normalized.duration, 1000);
    EXPECT_EQ(normalized.curveSlope, "equal_gain");
    EXPECT_EQ(normalized.shape, 0);
    EXPECT_FALSE(normalized.crossfadeCurves);
    EXPECT_FALSE(normalized.exactDurationSamples);
    EXPECT_EQ(normalized.crossfadeMid, 0.6);
    EXPECT_EQ(normalized.crossfadeForm, 2);
    EXPECT_EQ(normalized.sourceIndex, 7);
    // The normalised crossfade still carries its form, so it is still a shape downgrade.
    EXPECT_EQ(QVXCrossfadeDowngradeDiagnostic::collect(sessionWith({normalized}), "RPP").size(),
              1u);
}

TEST(CrossfadeFidelityPolicy, CrossfadesThatAreNotExactLinesStay) {
    const auto withOutgoing = [](auto change) {
        QVXFade fade = linearCrossfade();
        change(*fade.crossfadeCurves->outgoing.geometry);
        return fade;
    };
    const struct {
        const char* name;
        QVXFade fade;
    } cases[] = {
        {"ends round apart", linearCrossfade(999.4, 1000.4)},
        {"middle point off", withOutgoing([](QVXFadeGeometry& g) {
             g.points = {{0, 1}, {500, 0.49}, {1000, 0}};
         })},
        {"spline", withOutgoing([](QVXFadeGeometry& g) { g.interpolation = "spline"; })},
        {"overlap fraction", withOutgoing([](QVXFadeGeometry& g) { g.overlapFraction = 0.4; })},
        {"three-entry frame", withOutgoing([](QVXFadeGeometry& g) {
             g.frame = {0, 1000, 0};
         })},
        {"wrong direction", withOutgoing([](QVXFadeGeometry& g) {
             g.points = {{0, 0}, {1000, 1}};
         })},
        {"zero length", linearCrossfade(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSession session = sessionWith({c.fade});
        EXPECT_TRUE(sameContent(normalizingLinearCrossfades(session), session));
    }
    QVXFade threePoints = withOutgoing([](QVXFadeGeometry& g) {
        g.points = {{0, 1}, {500, 0.5}, {1000, 0}};
    });
    EXPECT_FALSE(onlyFade(normalizingLinearCrossfades(sessionWith({threePoints}))).crossfadeCurves);
}

TEST(CrossfadeFidelityPolicy, DowngradeDiagnosticsCountEachCrossfadeOnce) {
    const auto crossfade = [](std::int64_t source, std::optional<double> mid,
                              std::optional<double> exact) {
        QVXFade fade;
        fade.direction = "crossfade";
        fade.sourceIndex = source;
        fade.start = 10;
        fade.duration = 480;
        fade.crossfadeMid = mid;
        fade.exactDurationSamples = exact;
        return fade;
    };
    const struct {
        const char* name;
        std::vector<QVXFade> fades;
        std::string target;
        std::vector<std::string> expected;
    } cases[] = {
        {"no crossfades", {}, "PTX", {}},
        {"midpoint within tolerance", {crossfade(1, 0.5000005, 480.0000005)}, "PTX", {}},
        {"two sides of one source crossfade",
         {crossfade(3, 0.50001, 480.4), crossfade(3, 0.50001, 480.4)},
         "ptx",
         {"1 crossfade(s) contain Cubase/Nuendo form, preset, or asymmetric midpoint data that "
          "the ptx adapter cannot preserve yet; they are written using the closest "
          "equal-gain/equal-power curve.",
          "1 crossfade(s) have a fractional-sample overlap; PTX currently rounds the duration "
          "to whole samples."}},
        {"REAPER never hears of fractional overlaps",
         {crossfade(3, std::nullopt, 480.4)},
         "RPP",
         {}},
        {"equal geometry without source identity counts once",
         {crossfade(-1, 0.7, std::nullopt), crossfade(-1, 0.7, std::nullopt),
          crossfade(-1, 0.8, std::nullopt)},
         "RPP",
         {"2 crossfade(s) contain Cubase/Nuendo form, preset, or asymmetric midpoint data that "
          "the RPP adapter cannot preserve yet; they are written using the closest "
          "equal-gain/equal-power curve."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        for (const auto& diagnostic :
             QVXCrossfadeDowngradeDiagnostic::collect(sessionWith(c.fades), c.target))
            messages.push_back(diagnostic.message);
        EXPECT_EQ(messages, c.expected);
    }
    EXPECT_EQ(QVXCrossfadeDowngradeDiagnostic::logOnlyCode(
                  QVXCrossfadeDowngradeDiagnostic::Kind::fractionalTiming),
              "ptx.crossfadeTimingQuantized");
}

}  // namespace
}  // namespace mavrelund
