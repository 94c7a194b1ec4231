#include "core/geometry/QVXSessionAudioClips.hpp"
#include "core/model/QVXSession.hpp"
#include "core/pool/QVXAudioSpeakerAssignment.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using Names = std::vector<std::string>;
using Channels = std::vector<std::int64_t>;

TEST(QVXAudioSpeakerAssignment, RoleOverrides) {
    struct Case {
        const char* name;
        std::int64_t channels;
        std::optional<std::uint32_t> mask;
        std::optional<Names> names;
        std::optional<QVXSpeakerRoleOverride> expected;
    };
    const Case cases[] = {
        {"film order names over a 5.1 mask", 6, 0x3F, Names{"L", "C", "R", "Ls", "Rs", "LFE"},
         QVXSpeakerRoleOverride{{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}}},
        {"names already in mask order", 6, 0x3F, Names{"L", "R", "C", "LFE", "Ls", "Rs"},
         std::nullopt},
        {"side pair mask", 6, 0x60F, Names{"L", "C", "R", "Ls", "Rs", "LFE"},
         QVXSpeakerRoleOverride{{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}}},
        {"7.1 with rear names only", 8, 0x63F,
         Names{"L", "C", "R", "Ls", "Rs", "Lsr", "Rsr", "LFE"},
         QVXSpeakerRoleOverride{{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 1, 7, 5, 6, 3, 4}}},
        {"first token makes Left Surround a second L", 6, 0x3F,
         Names{"Left", "Right", "Center", "LFE", "Left Surround", "Right Surround"}, std::nullopt},
        {"no film lane roles for four channels", 4, 0x33, Names{"L", "R", "Ls", "Rs"},
         std::nullopt},
        {"mask bit without role", 6, 0x13F ^ 0x20, Names{"L", "C", "R", "Ls", "Rs", "LFE"},
         std::nullopt},
        {"unknown spelling", 6, 0x3F, Names{"L", "C", "R", "Ls", "Rs", "Boom"}, std::nullopt},
        {"count differs", 6, 0x3F, Names{"L", "C", "R"}, std::nullopt},
        {"no mask", 6, std::nullopt, Names{"L", "C", "R", "Ls", "Rs", "LFE"}, std::nullopt},
        {"padded and tokenised names", 6, 0x3F, Names{" L ", "C", "R", "\tLs ", "Mix_Rs", "LFE"},
         QVXSpeakerRoleOverride{{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXAudioSpeakerAssignment::roleOverride(c.channels, c.mask, c.names), c.expected);
    }
}

TEST(QVXAudioSpeakerAssignment, MaskQueries) {
    using QVXAudioSpeakerAssignment::filmLaneChannelsFromMask;
    EXPECT_EQ(filmLaneChannelsFromMask(6, 0x3F), (Channels{0, 2, 1, 4, 5, 3}));
    EXPECT_EQ(filmLaneChannelsFromMask(8, 0x63F), (Channels{0, 2, 1, 6, 7, 4, 5, 3}));
    EXPECT_EQ(filmLaneChannelsFromMask(10, 0x563F), (Channels{0, 2, 1, 6, 7, 4, 5, 3, 8, 9}));
    EXPECT_EQ(filmLaneChannelsFromMask(6, 0x60F), std::nullopt);
    EXPECT_EQ(filmLaneChannelsFromMask(5, 0x3F), std::nullopt);
    EXPECT_EQ(filmLaneChannelsFromMask(6, std::nullopt), std::nullopt);
    EXPECT_TRUE(QVXAudioSpeakerAssignment::maskMatches(2, 0x3));
    EXPECT_FALSE(QVXAudioSpeakerAssignment::maskMatches(1, 0x40000));
    EXPECT_EQ(QVXAudioSpeakerAssignment::maskOrderRoles(6, 0x60F),
              (std::optional<Names>{{"L", "R", "C", "LFE", "Ls", "Rs"}}));
    EXPECT_EQ(QVXAudioSpeakerAssignment::maskOrderRoles(8, 0x63F),
              (std::optional<Names>{{"L", "R", "C", "LFE", "Lsr", "Rsr", "Lss", "Rss"}}));
    EXPECT_EQ(QVXAudioSpeakerAssignment::roleAliases().size(), 42u);
}

TEST(QVXAudioSpeakerAssignment, ChannelWindowRemap) {
    const Channels order = {1, 3, 2, 6, 4, 5};
    struct Case {
        const char* name;
        std::optional<std::int64_t> start, count;
        bool lane;
        std::optional<QVXChannelWindow> expected;
    };
    const Case cases[] = {
        {"single channel moves", 2, 1, false, QVXChannelWindow{1, 1}},
        {"pair lands reversed", 1, 2, false, std::nullopt},
        {"whole file stays as it is", std::nullopt, std::nullopt, false,
         QVXChannelWindow{std::nullopt, std::nullopt}},
        {"tail that lands out of order", 3, std::nullopt, false, std::nullopt},
        {"lane clip counts one channel", 5, std::nullopt, true, QVXChannelWindow{3, std::nullopt}},
        {"negative start", -1, 1, false, std::nullopt},
        {"beyond the file", 5, 2, false, std::nullopt},
        {"huge count does not overflow", 1, std::numeric_limits<std::int64_t>::max(), false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXAudioSpeakerAssignment::remapChannelWindow(c.start, c.count, c.lane, order),
                  c.expected);
    }
    EXPECT_EQ(
        QVXAudioSpeakerAssignment::remapChannelWindow(4, std::nullopt, false, {1, 2, 3, 4, 6, 5}),
        std::nullopt);
    EXPECT_EQ(QVXAudioSpeakerAssignment::remapChannelWindow(0, std::nullopt, false, {2, 3, 1}),
              (QVXChannelWindow{0, std::nullopt}));
    EXPECT_EQ(QVXAudioSpeakerAssignment::remapChannelWindow(1, std::nullopt, false, {2, 3, 1}),
              (QVXChannelWindow{0, 2}));
}

QVXPoolFile surroundFile(std::string id, Names names) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = "/m/" + *file.id + ".wav";
    file.declaredKind = QVXMediaKind::audio;
    file.channelsHint = 6;
    file.speakerMaskHint = 0x3F;
    file.channelNamesHint = std::move(names);
    return file;
}

TEST(QVXAudioSpeakerAssignment, SessionReordersLeaveOutFilesWithUnfitClips) {
    const Names film = {"L", "C", "R", "Ls", "Rs", "LFE"};
    QVXSession session;
    QVXPoolFile video = surroundFile("v", film);
    video.declaredKind = QVXMediaKind::video;
    QVXPoolFile noID = surroundFile("n", film);
    noID.id.reset();
    session.poolFiles = {surroundFile("a", film), surroundFile("b", film), video, noID};
    QVXNestedClip fits;
    fits.sourcePoolID = "a";
    fits.chanSourceStart = 2;
    fits.chanSourceCount = 1;
    QVXNestedClip unfit;
    unfit.sourcePoolID = "b";
    unfit.chanSourceStart = 1;
    unfit.chanSourceCount = 2;
    QVXNestedClip holder;
    holder.sourcePoolID = "a";
    holder.materialMembers = {unfit};  // deep clips count too
    QVXTrack track("1", "T");
    track.clips = {fits, holder};
    session.tracks = {track};

    const auto reorders = QVXAudioSpeakerAssignment::speakerReorders(session);
    ASSERT_EQ(reorders.size(), 1u);
    EXPECT_EQ(reorders.at("a"), (QVXSpeakerReorder{{1, 3, 2, 6, 4, 5}, 0x3F}));

    updateEachAudioClip(session, [&](QVXNestedClip& clip) {
        if (clip.sourcePoolID == "a")
            applyChannelReorder(clip, reorders.at("a").channels);
    });
    EXPECT_EQ(session.tracks[0].clips[0].chanSourceStart, 1);
    EXPECT_EQ(session.tracks[0].clips[0].chanSourceCount, 1);
    EXPECT_EQ(session.tracks[0].clips[1].materialMembers.at(0).chanSourceStart, 1);
}

TEST(QVXAudioSpeakerAssignment, AudioClipVisitsReachEveryClipOnce) {
    QVXSession session;
    QVXTrack track("1", "T");
    QVXNestedClip top;
    top.name = "top";
    QVXNestedClip member;
    member.name = "member";
    top.materialMembers = {member};
    top.alternatives = QVXClipAlternatives{};
    QVXNestedClip take;
    take.name = "take";
    top.alternatives->takes = {QVXTake{"t", std::nullopt, {}, {}, {}, take}};
    track.clips = {top};
    QVXNestedClip playlistClip;
    playlistClip.name = "playlist";
    track.playlists = {QVXPlaylist{"p", {playlistClip}, std::nullopt}};
    session.tracks = {track};
    QVXNestedClip retained;
    retained.name = "pool";
    session.poolClips = {QVXPoolClip("p", "P", retained),
                         QVXPoolClip("m", "M", retained, QVXMIDIClip{})};

    std::vector<std::string> seen;
    forEachAudioClip(session, [&](const QVXNestedClip& clip) { seen.push_back(*clip.name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"pool", "playlist", "top", "take", "member"}));

    updateEachAudioClip(session, [](QVXNestedClip& clip) { *clip.name += "!"; });
    EXPECT_EQ(session.tracks[0].clips[0].name, "top!");
    EXPECT_EQ(session.tracks[0].clips[0].materialMembers[0].name, "member!");
    EXPECT_EQ(session.tracks[0].clips[0].alternatives->takes[0].clip->name, "take!");
    EXPECT_EQ(session.tracks[0].playlists[0].clips[0].name, "playlist!");
    EXPECT_EQ(session.poolClips[0].clip.name, "pool!");
    EXPECT_EQ(session.poolClips[1].clip.name, "pool");
}

}  // namespace
}  // namespace mavrelund
