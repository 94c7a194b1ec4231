#include "core/layering/QVXCrossfadeClamp.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXFade crossfade(std::int64_t start, std::int64_t duration, QVXCrossfadeSide side) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = duration;
    fade.crossfadeSide = side;
    return fade;
}

QVXNestedClip clip(std::string pool, std::int64_t start, std::int64_t end, std::int64_t sourceIn,
                   std::vector<QVXFade> fades) {
    QVXNestedClip result;
    result.sourcePoolID = std::move(pool);
    result.start = start;
    result.end = end;
    result.sourceIn = sourceIn;
    result.fades = std::move(fades);
    result.overlapMode = QVXAudioOverlapMode::alwaysMix;
    return result;
}

// Clip a plays 0 to 1000, clip b 900 to 2000, sharing a crossfade over 900 to 1000.
std::vector<QVXNestedClip> pair(std::int64_t sourceInB, std::int64_t xfStart = 900,
                                std::int64_t xfLength = 100) {
    return {clip("a", 0, 1000, 5000, {crossfade(xfStart, xfLength, QVXCrossfadeSide::outgoing)}),
            clip("b", 900, 2000, sourceInB,
                 {crossfade(xfStart, xfLength, QVXCrossfadeSide::incoming)})};
}

TEST(QVXCrossfadeClamp, Table) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::map<std::string, std::int64_t> lengths;
        std::optional<std::pair<std::int64_t, std::int64_t>> crossfade;  // start, duration
        std::int64_t endA;
    };
    const Case cases[] = {
        {"inside the media of both",
         pair(5000),
         {{"a", 100000}, {"b", 100000}},
         std::make_pair(900, 100),
         1000},
        {"crossfade starts before the media of b",
         pair(0, 880, 120),
         {},
         std::make_pair(900, 100),
         1000},
        {"a runs out of media at 950", pair(5000), {{"a", 5950}}, std::make_pair(900, 50), 950},
        {"media do not overlap the crossfade", pair(0), {{"a", 5900}}, std::nullopt, 900},
        {"a without media length is never shortened",
         pair(5000),
         {{"b", 100000}},
         std::make_pair(900, 100),
         1000},
        {"media end before the clip start keeps the end",
         pair(5000),
         {{"a", 4000}},
         std::nullopt,
         1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clips = c.clips;
        QVXTrackClips::clampCrossfadesToMedia(clips, c.lengths);
        EXPECT_EQ(clips[0].end, c.endA);
        for (const auto& side : clips) {
            if (!c.crossfade) {
                EXPECT_TRUE(side.fades.empty());
                continue;
            }
            ASSERT_EQ(side.fades.size(), 1u);
            EXPECT_EQ(side.fades[0].start, c.crossfade->first);
            EXPECT_EQ(side.fades[0].duration, c.crossfade->second);
        }
        if (c.crossfade) {
            EXPECT_EQ(clips[0].fades[0].crossfadeSide, QVXCrossfadeSide::outgoing);
            EXPECT_EQ(clips[1].fades[0].crossfadeSide, QVXCrossfadeSide::incoming);
        }
    }
}

TEST(QVXCrossfadeClamp, UnmatchedCrossfadesAreLeftAlone) {
    auto clips = pair(0);
    clips[1].fades[0].start = 910;
    const auto before = clips;
    QVXTrackClips::clampCrossfadesToMedia(clips, {{"a", 5900}});
    EXPECT_EQ(clips[0].fades, before[0].fades);
    EXPECT_EQ(clips[1].fades, before[1].fades);

    clips = pair(0);
    clips[1].fades[0].crossfadeCurves = QVXCrossfadeCurves{};
    const auto withCurves = clips;
    QVXTrackClips::clampCrossfadesToMedia(clips, {{"a", 5900}});
    EXPECT_EQ(clips[1].fades, withCurves[1].fades);
}

TEST(QVXCrossfadeClamp, SessionRunsOnlyForOverlapModesOrREAPER) {
    QVXSession session;
    QVXTrack track("1", "T");
    track.clips = pair(0);
    for (auto& c : track.clips)
        c.overlapMode.reset();
    session.tracks = {track};
    session.sourceFormat = "cpr";
    clampCrossfadesToMedia(session, {{"a", 5900}});
    EXPECT_EQ(session.tracks[0].clips, track.clips);

    session.sourceFormat = "rpp";
    clampCrossfadesToMedia(session, {{"a", 5900}});
    EXPECT_TRUE(session.tracks[0].clips[0].fades.empty());

    session.sourceFormat = "cpr";
    session.tracks[0] = track;
    session.tracks[0].playlists = {QVXPlaylist{"p", pair(0), std::nullopt}};
    clampCrossfadesToMedia(session, {{"a", 5900}});
    EXPECT_TRUE(session.tracks[0].clips[0].fades.empty());
    EXPECT_TRUE(session.tracks[0].playlists[0].clips[0].fades.empty());
}

}  // namespace
}  // namespace mavrelund
