#include "core/fades/QVXCrossfadeCurveGeometries.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXFadeGeometry geometry(double start) {
    QVXFadeGeometry g;
    g.startSamples = start;
    return g;
}

QVXFade crossfadeWith(std::optional<QVXFadeGeometry> out, std::optional<QVXFadeGeometry> in) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.crossfadeCurves = QVXCrossfadeCurves{};
    fade.crossfadeCurves->outgoing.geometry = out;
    fade.crossfadeCurves->incoming.geometry = in;
    return fade;
}

TEST(QVXCrossfadeCurveGeometries, InWalkOrder) {
    QVXNestedClip clip;
    clip.fades = {crossfadeWith(geometry(1), std::nullopt), QVXFade{}};
    clip.alternatives = QVXClipAlternatives{};
    QVXNestedClip take1;
    take1.fades = {crossfadeWith(geometry(2), geometry(3))};
    take1.alternatives = QVXClipAlternatives{};
    QVXNestedClip deep;
    deep.fades = {crossfadeWith(std::nullopt, geometry(4))};
    take1.alternatives->takes = {QVXTake{"deep", std::nullopt, {}, {}, {}, deep}};
    QVXNestedClip take2;
    take2.fades = {crossfadeWith(geometry(5), std::nullopt)};
    clip.alternatives->takes = {QVXTake{"a", std::nullopt, {}, {}, {}, take1},
                                QVXTake{"b", std::nullopt, {}, {}, {}, take2}};
    QVXTrack track("1", "A");
    QVXNestedClip playlistClip;
    playlistClip.fades = {crossfadeWith(geometry(6), std::nullopt)};
    track.playlists = {QVXPlaylist{"p", {playlistClip}, std::nullopt}};
    track.clips = {clip};
    QVXSession session;
    session.tracks = {track};
    QVXNestedClip poolClip;
    poolClip.fades = {crossfadeWith(geometry(7), std::nullopt)};
    session.poolClips = {QVXPoolClip("pc", "Pool", poolClip)};

    std::vector<double> order;
    for (const auto& g : crossfadeCurveGeometries(session))
        order.push_back(g.startSamples);
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace mavrelund
