#include "core/selection/QVXTrackChannelFormat.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using namespace QVXTrackChannelFormat;

QVXTrack withFormat(std::string format, std::optional<std::string> raw = std::nullopt) {
    QVXTrack track("1", "T");
    track.format = std::move(format);
    track.formatRaw = std::move(raw);
    return track;
}

QVXPoolFile file(std::string id, std::int64_t channels, std::string path = "/m/x.wav") {
    QVXPoolFile result;
    result.id = std::move(id);
    result.path = std::move(path);
    result.channelsHint = channels;
    return result;
}

QVXNestedClip clipOn(std::string pool, std::optional<std::int64_t> start,
                     std::optional<std::int64_t> count) {
    QVXNestedClip clip;
    clip.sourcePoolID = std::move(pool);
    clip.chanSourceStart = start;
    clip.chanSourceCount = count;
    return clip;
}

TEST(QVXTrackChannelFormat, PromoteMonoForRightPan) {
    QVXTrack raw = withFormat("stereo", "Mono");
    raw.panStaticR = 10;
    EXPECT_TRUE(promoteMonoForRightPan(raw));
    EXPECT_EQ(raw.format, "stereo");
    EXPECT_EQ(raw.formatRaw, "stereo");

    QVXTrack noPan = withFormat("mono");
    EXPECT_FALSE(promoteMonoForRightPan(noPan));
    QVXTrack surround = withFormat("mono");
    surround.panR = std::vector<QVXPanPoint>{};
    surround.surroundPan.emplace_back();
    const QVXTrack before = surround;
    EXPECT_FALSE(promoteMonoForRightPan(surround));
    EXPECT_EQ(surround, before);
}

TEST(QVXTrackChannelFormat, DemoteStereoForMonoSources) {
    const std::vector<QVXPoolFile> pool = {file("six", 6), file("two", 2), file("dup", 1),
                                           file("dup", 1)};
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        bool demoted;
    };
    const Case cases[] = {
        {"channel 1 of a six-channel file", {clipOn("six", 1, 1), clipOn("six", 1, 1)}, true},
        {"a whole stereo file", {clipOn("two", std::nullopt, std::nullopt)}, false},
        {"last channel by default width", {clipOn("six", 5, std::nullopt)}, true},
        {"no clips", {}, true},
        {"two pool files with one id", {clipOn("dup", 0, 1)}, false},
        {"start beyond the file", {clipOn("six", 6, 1)}, false},
        {"unknown pool file", {clipOn("zz", 0, 1)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = withFormat("stereo");
        track.panR = std::vector<QVXPanPoint>{{0, 100, 0}};
        track.clips = c.clips;
        const QVXTrack before = track;
        EXPECT_EQ(demoteStereoForMonoSources(track, pool), c.demoted);
        if (c.demoted) {
            EXPECT_EQ(track.format, "mono");
            EXPECT_EQ(track.formatRaw, "mono");
        } else {
            EXPECT_EQ(track, before);
        }
    }
    QVXTrack estimated = withFormat("stereo");
    estimated.panStaticR = 5;
    estimated.clips = {clipOn("est", 0, 1)};
    QVXPoolFile guess = file("est", 4);
    guess.channelsHintIsEstimated = true;
    EXPECT_FALSE(demoteStereoForMonoSources(estimated, {guess}));
    QVXPoolFile video = file("vid", 1, "/m/x.mov");
    video.declaredKind = QVXMediaKind::video;
    estimated.clips = {clipOn("vid", 0, 1)};
    EXPECT_FALSE(demoteStereoForMonoSources(estimated, {video}));
}

TEST(QVXTrackChannelFormat, ReformatWithoutClipsToMono) {
    struct Case {
        const char* name;
        std::int64_t left, right;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"hard left and right", -100, 100, 0}, {"half rounds to even zero", -100, 99, 0},
        {"other half", -99, 100, 0},           {"minus three and zero", -3, 0, -2},
        {"three and zero", 3, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = withFormat("stereo");
        track.panStaticL = c.left;
        track.panStaticR = c.right;
        EXPECT_TRUE(reformatWithoutClips(track, "mono"));
        EXPECT_EQ(track.panStaticL, c.expected);
        EXPECT_FALSE(track.panStaticR);
        EXPECT_EQ(track.format, "mono");
        EXPECT_FALSE(track.formatRaw);
    }
}

TEST(QVXTrackChannelFormat, ReformatWithoutClipsSends) {
    QVXTrack track = withFormat("stereo");
    QVXSend send;
    send.pan = std::vector<QVXPanPoint>{{7, -100, 3}};
    send.panR = std::vector<QVXPanPoint>{{7, 100, 0}};
    track.sends = {send};
    EXPECT_TRUE(reformatWithoutClips(track, "mono"));
    EXPECT_EQ(track.sends[0].pan, (std::vector<QVXPanPoint>{{7, 0, 3}}));
    EXPECT_FALSE(track.sends[0].panR);

    QVXTrack twoPoints = withFormat("stereo");
    send.pan = std::vector<QVXPanPoint>{{0, -100, 0}, {9, -100, 0}};
    twoPoints.sends = {send};
    twoPoints.panStaticL = -100;
    twoPoints.panStaticR = 100;
    const QVXTrack before = twoPoints;
    EXPECT_FALSE(reformatWithoutClips(twoPoints, "mono"));
    EXPECT_EQ(twoPoints, before);

    QVXTrack staticSend = withFormat("mono");
    QVXSend plain;
    plain.panStaticL = 0;
    staticSend.sends = {plain};
    EXPECT_FALSE(reformatWithoutClips(staticSend, "stereo"));
    staticSend.sends.clear();
    EXPECT_TRUE(reformatWithoutClips(staticSend, "stereo"));
    EXPECT_EQ(staticSend.format, "stereo");

    QVXTrack withClip = withFormat("stereo");
    withClip.clips.emplace_back();
    EXPECT_FALSE(reformatWithoutClips(withClip, "mono"));

    QVXTrack balance = withFormat("stereo");
    balance.panStaticL = 0;
    balance.panStaticR = 0;
    balance.panBalance = true;
    EXPECT_FALSE(reformatWithoutClips(balance, "mono"));
}

TEST(QVXTrackChannelFormat, ReformatClearingFlatPan) {
    QVXTrack track = withFormat("mono", "Mono");
    track.pan = std::vector<QVXPanPoint>{{0, 10, 0}};
    track.panStaticR = 3;
    track.panBalance = true;
    QVXSend send;
    send.panStaticL = 4;
    track.sends = {send};
    EXPECT_TRUE(reformatClearingFlatPan(track, "5.1"));
    EXPECT_EQ(track.format, "5.1");
    EXPECT_EQ(track.formatRaw, "Mono");
    EXPECT_FALSE(track.pan);
    EXPECT_FALSE(track.panStaticR);
    EXPECT_FALSE(track.panBalance);
    EXPECT_FALSE(track.sends[0].panStaticL);

    track.sends[0].surround = QVXSurroundPan{};
    EXPECT_FALSE(reformatClearingFlatPan(track, "stereo"));
    EXPECT_EQ(track.format, "5.1");
}

}  // namespace
}  // namespace mavrelund
