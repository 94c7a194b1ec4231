#include "core/fades/QVXFadeLinker.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using QVXFadeLinker::Linked;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

QVXNestedClip clip(std::int64_t start, std::int64_t end, std::int64_t sourceIn = 0,
                   std::optional<std::string> name = std::nullopt) {
    QVXNestedClip result;
    result.name = std::move(name);
    result.start = start;
    result.end = end;
    result.sourceIn = sourceIn;
    return result;
}

QVXReadFade readFade(std::string direction, std::int64_t start,
                     std::optional<std::int64_t> duration, std::optional<std::int64_t> end = {}) {
    QVXReadFade fade;
    fade.track = "Dialog";
    fade.direction = std::move(direction);
    fade.start = start;
    fade.duration = duration;
    fade.end = end;
    return fade;
}

QVXFade crossfadeCopy(std::int64_t start, std::int64_t duration) {
    QVXFade fade;
    fade.sourceIndex = 3;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = duration;
    return fade;
}

QVXConversionNotice handlesNotice(const std::string& name, const std::string& reason) {
    QVXConversionNotice notice;
    notice.message = name + ": Crossfade extension omitted \u2014 " + reason + "; clip retained.";
    notice.problem = "fade.sourceHandlesUnavailable";
    notice.subject = name;
    return notice;
}

TEST(QVXFadeLinker, EmptyInputGivesAnEmptyResult) {
    for (const bool trim : {false, true}) {
        SCOPED_TRACE(trim);
        EXPECT_EQ(QVXFadeLinker::link({}, {}, trim), Linked{});
    }
}

TEST(QVXFadeLinker, UnrepresentableCrossfadeIsOmittedWithItsCopies) {
    const std::int64_t start = int64Max - 10;
    QVXNestedClip owner = clip(0, 1000);
    QVXFade fadeIn;
    fadeIn.direction = "fade_in";
    fadeIn.start = start;
    fadeIn.duration = 100;
    owner.fades = {crossfadeCopy(start, 100), fadeIn, crossfadeCopy(start, 50)};
    QVXReadFade far = readFade("crossfade", start, 100);
    far.region = "Line 4";
    QVXReadFade unnamed = readFade("crossfade", start, 200);

    const Linked linked = QVXFadeLinker::link({owner}, {far, unnamed}, false);
    ASSERT_EQ(linked.notices.size(), 2u);
    EXPECT_EQ(linked.notices[0].message,
              "Dialog: crossfade at 9223372036854775797 exceeds the supported sample range; "
              "fade omitted, clips retained.");
    EXPECT_EQ(linked.notices[0].problem, "fade.unrepresentable");
    EXPECT_EQ(linked.notices[0].subject, "Line 4");
    EXPECT_EQ(linked.notices[1].subject, "Dialog");
    EXPECT_FALSE(linked.notices[0].explanation || linked.notices[0].affectedCount ||
                 linked.notices[0].userMessage || linked.notices[0].insertOccurrence);
    ASSERT_EQ(linked.clips.size(), 1u);
    // Only the crossfade copy with the omitted start and duration goes.
    ASSERT_EQ(linked.clips[0].fades.size(), 2u);
    EXPECT_EQ(linked.clips[0].fades[0], fadeIn);
    EXPECT_EQ(linked.clips[0].fades[1], crossfadeCopy(start, 50));
    EXPECT_TRUE(linked.fadeIn.empty());
}

TEST(QVXFadeLinker, OutgoingClipsReachTheCrossfadeEnd) {
    QVXNestedClip exact = clip(0, 900);
    exact.exactEndSamples = 900.25;
    exact.exactSourceDurationSamples = 1800.5;
    exact.playRate = 2;
    QVXNestedClip plain = clip(100, 850);
    const QVXNestedClip before = clip(0, 799);
    const QVXNestedClip reaching = clip(0, 1000);

    const Linked linked = QVXFadeLinker::link({exact, plain, before, reaching},
                                              {readFade("crossfade", 800, 200)}, false);
    EXPECT_EQ(linked.extendedCount, 2);
    EXPECT_EQ(linked.clips[0].end, 1000);
    EXPECT_EQ(linked.clips[0].exactEndSamples, 1000.25);
    EXPECT_EQ(linked.clips[0].exactSourceDurationSamples, 2000.5);
    EXPECT_EQ(linked.clips[1].end, 1000);
    EXPECT_FALSE(linked.clips[1].exactEndSamples || linked.clips[1].exactSourceDurationSamples);
    EXPECT_EQ(linked.clips[2], before);
    EXPECT_EQ(linked.clips[3], reaching);
    EXPECT_TRUE(linked.notices.empty());
}

TEST(QVXFadeLinker, IncomingClipsReachBackIntoTheirSource) {
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::optional<QVXNestedClip> expected;  // none: unchanged, with the notice
        std::optional<QVXConversionNotice> notice;
    };
    const auto moved = [](QVXNestedClip c, std::int64_t sourceIn) {
        c.start = 1000;
        c.sourceIn = sourceIn;
        return c;
    };
    QVXNestedClip rate2 = clip(1100, 2000, 1000);
    rate2.playRate = 2;
    QVXNestedClip rate2Expected = moved(rate2, 800);
    rate2Expected.exactSourceInSamples = 800;
    rate2Expected.exactSourceDurationSamples = 900 * 2 + 200;

    QVXNestedClip exact = clip(1100, 2000, 1000);
    exact.exactSourceInSamples = 1000.5;
    exact.exactSourceDurationSamples = 900;
    exact.exactStartSamples = 1100.25;
    exact.syncOffsetSamples = 10;
    exact.exactSyncOffsetSamples = 10.5;
    QVXNestedClip exactExpected = moved(exact, 900);
    exactExpected.exactSourceInSamples = 900.5;
    exactExpected.exactSourceDurationSamples = 1000;
    exactExpected.exactStartSamples = 1000.25;
    exactExpected.syncOffsetSamples = 110;
    exactExpected.exactSyncOffsetSamples = 110.5;

    // Half a sample left: 100.5 - 100 rounds to the even 0, still inside the source.
    QVXNestedClip half = clip(1100, 2000, 100);
    half.exactSourceInSamples = 100.5;
    QVXNestedClip halfExpected = moved(half, 0);
    halfExpected.exactSourceInSamples = 0.5;
    halfExpected.exactSourceDurationSamples = 1000;

    QVXNestedClip syncAtTop = clip(1100, 2000, 1000, "Line 9");
    syncAtTop.syncOffsetSamples = int64Max - 50;

    QVXNestedClip huge = clip(1100, 2000, 0, "Far");
    huge.exactSourceInSamples = 9.3e18;

    const std::vector<Case> cases = {
        {"handles suffice at play rate 1", clip(1100, 2000, 1000),
         moved(clip(1100, 2000, 1000), 900), std::nullopt},
        {"handles missing", clip(1100, 2000, 50), std::nullopt,
         handlesNotice("Audio clip", "source handles are unavailable")},
        {"exactly enough handles", clip(1100, 2000, 100), moved(clip(1100, 2000, 100), 0),
         std::nullopt},
        {"play rate 2", rate2, rate2Expected, std::nullopt},
        {"exact fields move along", exact, exactExpected, std::nullopt},
        {"rounding of the source start", half, halfExpected, std::nullopt},
        {"sync offset would overflow", syncAtTop, std::nullopt,
         handlesNotice("Line 9", "sync coordinate exceeds the supported range")},
        {"source beyond the integer range", huge, std::nullopt,
         handlesNotice("Far", "source handles are unavailable")},
        {"already at the crossfade start", clip(1000, 2000, 50), clip(1000, 2000, 50),
         std::nullopt},
        {"starting after the crossfade", clip(1201, 2000, 50), clip(1201, 2000, 50), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Linked linked =
            QVXFadeLinker::link({c.clip}, {readFade("crossfade", 1000, 200)}, false);
        ASSERT_EQ(linked.clips.size(), 1u);
        if (c.notice) {
            EXPECT_EQ(linked.clips[0], c.clip);
            EXPECT_EQ(linked.notices, std::vector<QVXConversionNotice>{*c.notice});
            EXPECT_EQ(linked.extendedCount, 0);
        } else {
            EXPECT_EQ(linked.clips[0], *c.expected);
            EXPECT_TRUE(linked.notices.empty());
            EXPECT_EQ(linked.extendedCount, c.clip == *c.expected ? 0 : 1);
        }
    }
}

TEST(QVXFadeLinker, DistancesBeyondTheIntegerRange) {
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
    QVXNestedClip outgoing = clip(int64Min, int64Min + 20);
    outgoing.exactEndSamples = static_cast<double>(int64Min + 20);
    const QVXNestedClip incoming = clip(int64Max - 100, int64Max);
    const QVXReadFade wide = readFade("crossfade", int64Min + 10, std::nullopt, int64Max - 10);

    const Linked linked = QVXFadeLinker::link({outgoing, incoming}, {wide}, true);
    EXPECT_EQ(linked.extendedCount, 1);
    EXPECT_EQ(linked.clips[0].end, int64Max - 10);
    EXPECT_DOUBLE_EQ(*linked.clips[0].exactEndSamples, static_cast<double>(int64Max - 10));
    EXPECT_EQ(linked.clips[1], incoming);
    EXPECT_EQ(linked.notices, std::vector<QVXConversionNotice>{
                                  handlesNotice("Audio clip", "source handles are unavailable")});
    EXPECT_EQ(linked.fadeOut.at(0), wide);
}

TEST(QVXFadeLinker, ResolvedCrossfadeBecomesFadeOutAndFadeIn) {
    QVXNestedClip outgoing = clip(0, 1000);
    outgoing.fades = {crossfadeCopy(900, 100)};
    QVXNestedClip incoming = clip(1000, 2000, 5000);
    incoming.fades = {crossfadeCopy(900, 100)};
    const QVXReadFade crossfade = readFade("crossfade", 900, 100);

    const Linked linked = QVXFadeLinker::link({outgoing, incoming}, {crossfade}, false);
    EXPECT_EQ(linked.extendedCount, 1);
    EXPECT_EQ(linked.clips[1].start, 900);
    EXPECT_EQ(linked.clips[1].sourceIn, 4900);
    EXPECT_EQ(linked.fadeOut, (std::map<std::int64_t, QVXReadFade>{{0, crossfade}}));
    EXPECT_EQ(linked.fadeIn, (std::map<std::int64_t, QVXReadFade>{{1, crossfade}}));
}

TEST(QVXFadeLinker, OutgoingClipStartingWithItsCrossfade) {
    // The outgoing clip begins where the crossfade begins; the crossfade anchors a fade-in at
    // that position, which the clip must not take.
    const auto clips = [](std::optional<QVXFade> ownFadeIn) {
        QVXNestedClip outgoing = clip(900, 1000);
        outgoing.fades = {crossfadeCopy(900, 100)};
        if (ownFadeIn)
            outgoing.fades.push_back(*ownFadeIn);
        QVXNestedClip incoming = clip(1000, 2000, 5000);
        incoming.fades = {crossfadeCopy(900, 100)};
        return std::vector<QVXNestedClip>{outgoing, incoming};
    };
    QVXReadFade plain = readFade("fade_in", 900, std::nullopt, 950);
    plain.region = "Take 1";
    plain.shape = 0.5;
    QVXFade carried;
    carried.direction = "fade_in";
    carried.start = 900;
    carried.duration = 50;
    carried.region = "Take 1";
    carried.shape = 0.5;
    QVXFade otherShape = carried;
    otherShape.shape = 1;
    const QVXReadFade crossfade = readFade("crossfade", 900, 100);

    struct Case {
        const char* name;
        std::optional<QVXFade> ownFadeIn;
        std::vector<QVXReadFade> records;
        std::optional<QVXReadFade> expected;
    };
    const std::vector<Case> cases = {
        {"no plain fade-in", std::nullopt, {crossfade}, std::nullopt},
        {"plain fade-in the clip carries", carried, {plain, crossfade}, plain},
        {"plain fade-in the clip does not carry", otherShape, {plain, crossfade}, std::nullopt},
        {"plain fade-in record only", std::nullopt, {crossfade, plain}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Linked linked = QVXFadeLinker::link(clips(c.ownFadeIn), c.records, false);
        const auto found = linked.fadeIn.find(0);
        EXPECT_EQ(found == linked.fadeIn.end() ? std::nullopt : std::optional(found->second),
                  c.expected);
        EXPECT_EQ(linked.fadeIn.at(1), crossfade);
    }
}

TEST(QVXFadeLinker, AnchorsOfPlainAndUnpairedFades) {
    const QVXReadFade firstIn = readFade("fade_in", 0, 10);
    QVXReadFade secondIn = readFade("fade_in", 0, 20);
    const QVXReadFade fadeOut = readFade("fade_out", 1000, 30);
    // No clip holds a copy of this crossfade: it pairs nothing but still anchors fades.
    const QVXReadFade unpaired = readFade("crossfade", 900, 100);
    const QVXReadFade ignored = readFade("fade_sideways", 1500, 10);
    const std::vector<QVXNestedClip> clips = {clip(0, 1000), clip(900, 1500)};

    const Linked linked =
        QVXFadeLinker::link(clips, {firstIn, secondIn, unpaired, fadeOut, ignored}, false);
    EXPECT_EQ(linked.fadeIn, (std::map<std::int64_t, QVXReadFade>{{0, secondIn}, {1, unpaired}}));
    EXPECT_EQ(linked.fadeOut, (std::map<std::int64_t, QVXReadFade>{{0, fadeOut}}));
    EXPECT_EQ(linked.extendedCount, 0);

    const Linked reordered = QVXFadeLinker::link(clips, {fadeOut, unpaired}, false);
    EXPECT_EQ(reordered.fadeOut.at(0), unpaired);
}

TEST(QVXFadeLinker, TrimsOverlapsNoFadeAccountsFor) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::vector<QVXReadFade> records;
        std::vector<std::int64_t> ends;
        std::int64_t trimmed;
    };
    QVXNestedClip other = clip(800, 2000);
    other.playlistName = "Alt";
    QVXNestedClip unnamedPlaylist = clip(800, 2000);
    unnamedPlaylist.playlistName = "";
    const auto inPlaylist = [](QVXNestedClip c, std::string name) {
        c.playlistName = std::move(name);
        return c;
    };
    const std::vector<Case> cases = {
        {"overlap without fade", {clip(0, 1000), clip(800, 2000)}, {}, {800, 2000}, 1},
        {"fade-out inside the overlap",
         {clip(0, 1000), clip(800, 2000)},
         {readFade("fade_out", 900, 100)},
         {1000, 2000},
         0},
        {"crossfade ending at the overlap end",
         {clip(0, 1000), clip(800, 2000)},
         {readFade("crossfade", 800, 200)},
         {1000, 2000},
         0},
        {"fade-out outside the overlap",
         {clip(0, 1000), clip(800, 2000)},
         {readFade("fade_out", 1001, 100)},
         {800, 2000},
         1},
        {"longer clip first at equal starts", {clip(0, 1000), clip(0, 2000)}, {}, {1000, 0}, 1},
        {"other playlist", {clip(0, 1000), other}, {}, {1000, 2000}, 0},
        {"playlist names in two normal forms are one playlist",
         {inPlaylist(clip(0, 1000), "Caf\u00e9"), inPlaylist(clip(800, 2000), "Cafe\u0301")},
         {},
         {800, 2000},
         1},
        {"playlist names differing in case are two",
         {inPlaylist(clip(0, 1000), "Caf\u00e9"), inPlaylist(clip(800, 2000), "CAF\u00c9")},
         {},
         {1000, 2000},
         0},
        {"empty playlist name groups with none",
         {clip(0, 1000), unnamedPlaylist},
         {},
         {800, 2000},
         1},
        {"later pairs see trimmed ends",
         {clip(0, 3000), clip(1000, 2500), clip(2000, 4000)},
         {},
         {1000, 2000, 4000},
         2},
        {"butt splice", {clip(0, 1000), clip(1000, 2000)}, {}, {1000, 2000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Linked linked = QVXFadeLinker::link(c.clips, c.records, true);
        std::vector<std::int64_t> ends;
        for (const QVXNestedClip& result : linked.clips)
            ends.push_back(result.end);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(linked.trimmedCount, c.trimmed);
        EXPECT_EQ(QVXFadeLinker::link(c.clips, c.records, false).trimmedCount, 0);
    }
}

}  // namespace
}  // namespace mavrelund
