#include "core/layering/QVXOverlapLayering.hpp"

#include "core/layering/QVXClipRelations.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Mode = QVXAudioOverlapMode;

QVXNestedClip clip(const std::string& name, std::int64_t start, std::int64_t end,
                   std::optional<Mode> mode = Mode::alwaysMix, bool muted = false) {
    QVXNestedClip made;
    made.name = name;
    made.sourceFile = name + ".wav";
    made.start = start;
    made.end = end;
    made.overlapMode = mode;
    made.muted = muted;
    made.sourceEventID = "event-" + name;
    return made;
}

QVXTrack audioTrack(const std::string& id, std::vector<QVXNestedClip> clips) {
    QVXTrack track;
    track.id = id;
    track.name = "Track " + id;
    track.clips = std::move(clips);
    return track;
}

// A session whose stored source format is `text`.
QVXSession sessionStoring(const std::string& text, std::vector<QVXTrack> tracks) {
    QVXSession session;
    session.sourceFormat = text;
    session.tracks = std::move(tracks);
    return session;
}

QVXSession sessionFrom(DAWFormat source, std::vector<QVXTrack> tracks) {
    return sessionStoring(std::string(toRaw(source)), std::move(tracks));
}

struct Outcome {
    QVXSession session;
    std::vector<QVXTargetDiagnostic> diagnostics;
    std::vector<std::int64_t> origins;
    int sinkCalls = 0;
};

Outcome layered(QVXSession session, DAWFormat target, bool trim, bool extra) {
    Outcome outcome;
    outcome.diagnostics = resolveOverlapLayers(session, target, trim, extra, {},
                                               [&](const std::vector<std::int64_t>& origins) {
                                                   outcome.origins = origins;
                                                   ++outcome.sinkCalls;
                                               });
    outcome.session = std::move(session);
    return outcome;
}

std::vector<std::string> ids(const std::vector<QVXTargetDiagnostic>& diagnostics) {
    std::vector<std::string> result;
    for (const auto& diagnostic : diagnostics)
        result.push_back(diagnostic.id);
    return result;
}

std::vector<std::string> names(const std::vector<QVXNestedClip>& clips) {
    std::vector<std::string> result;
    for (const auto& clip : clips)
        result.push_back(clip.name.value_or("?"));
    return result;
}

std::string generatedID(const std::string& base, const std::string& kind, const std::string& key) {
    auto part = [](const std::string& text) { return std::to_string(text.size()) + ":" + text; };
    return "generated:" + part(base) + ":" + part(kind) + ":" + part(key);
}

TEST(QVXOverlapLayering, UnknownSourceOnlyDropsAuthoredWindows) {
    QVXNestedClip placed = clip("A", 0, 100);
    placed.authoredWindow = QVXAuthoredWindow{};
    placed.authoredWindow->start = 0;
    placed.authoredWindow->end = 200;
    placed.authoredWindow->owner = "owner";
    const auto outcome =
        layered(sessionStoring(
                    "wav", {audioTrack("t1", {placed, clip("B", 50, 150)}), audioTrack("t2", {})}),
                DAWFormat::ptx, false, true);
    EXPECT_TRUE(outcome.diagnostics.empty());
    EXPECT_EQ(outcome.sinkCalls, 1);
    EXPECT_EQ(outcome.origins, (std::vector<std::int64_t>{0, 1}));
    ASSERT_EQ(outcome.session.tracks.size(), 2u);
    EXPECT_EQ(names(outcome.session.tracks[0].clips), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(outcome.session.tracks[0].clips[0].authoredWindow);
    EXPECT_EQ(outcome.session.tracks[0].clips[0].end, 100);
}

TEST(QVXOverlapLayering, ProToolsToProToolsRunsOnlyWithTrimmingOff) {
    // B starts with A and ends first; A, the later clip in the list, lies on top of it.
    const QVXTrack track = audioTrack("t", {clip("B", 0, 40), clip("A", 0, 100)});

    const auto trimmed = layered(sessionFrom(DAWFormat::ptx, {track}), DAWFormat::ptx, true, false);
    EXPECT_TRUE(trimmed.diagnostics.empty());
    EXPECT_EQ(trimmed.session.tracks[0].clips, track.clips);

    const auto kept = layered(sessionFrom(DAWFormat::ptx, {track}), DAWFormat::ptx, false, false);
    ASSERT_EQ(ids(kept.diagnostics), (std::vector<std::string>{"audio.covered-overlap"}));
    const auto& covered = kept.diagnostics[0];
    EXPECT_EQ(covered.severity, QVXTargetDiagnostic::Severity::warning);
    EXPECT_EQ(covered.category, "Overlapping clips");
    EXPECT_EQ(covered.message,
              "Fully covered sounding clip removed because extra overlap tracks are off.");
    EXPECT_EQ(covered.track, "Track t");
    EXPECT_EQ(covered.clip, "B");
    ASSERT_TRUE(covered.notice);
    EXPECT_EQ(covered.notice->message, "Track t / B: fully covered sounding clip removed.");
    EXPECT_EQ(covered.notice->problem, "clip.coveredOverlapRemoved");
    EXPECT_EQ(covered.notice->subject, "Track t / B");
    ASSERT_TRUE(covered.notice->userMessage);
    EXPECT_EQ(covered.notice->userMessage->key, UserMessageKey::clip_coveredOverlapRemoved);
    EXPECT_EQ(covered.notice->userMessage->subject, "B");
    EXPECT_EQ(covered.notice->userMessage->location, "Track t");
    EXPECT_EQ(covered.notice->userMessage->count, 1);
    EXPECT_EQ(covered.notice->userMessage->target, UserMessageTarget::proTools);
    EXPECT_TRUE(covered.notice->userMessage->values.empty());
    EXPECT_FALSE(covered.presentation);
    EXPECT_EQ(names(kept.session.tracks[0].clips), (std::vector<std::string>{"A"}));
}

TEST(QVXOverlapLayering, ReaperTargetReplacesAndSilencesWithoutDiagnostics) {
    QVXNestedClip under = clip("Under", 0, 100, std::nullopt);
    QVXNestedClip inside = clip("Inside", 20, 60, std::nullopt);
    QVXNestedClip apart = clip("Apart", 200, 300, std::nullopt);
    QVXNestedClip otherLane = clip("OtherLane", 10, 50, std::nullopt);
    otherLane.playlistName = "Alt";
    QVXNestedClip whole = clip("Whole", 0, 100, std::nullopt);
    const auto outcome = layered(
        sessionFrom(DAWFormat::ptx, {audioTrack("t", {under, inside, apart, otherLane, whole})}),
        DAWFormat::rpp, false, false);
    EXPECT_TRUE(outcome.diagnostics.empty());
    const auto& clips = outcome.session.tracks[0].clips;
    ASSERT_EQ(clips.size(), 5u);
    // Pairs only form within a lane: Under-Inside, Under-Whole, Inside-Whole.
    EXPECT_EQ(clips[0].overlapMode, Mode::laterReplace);
    EXPECT_EQ(clips[1].overlapMode, Mode::laterReplace);
    EXPECT_FALSE(clips[2].overlapMode);
    EXPECT_FALSE(clips[3].overlapMode);
    EXPECT_EQ(clips[4].overlapMode, Mode::laterReplace);
    // Every clip spanned by another of its lane falls silent, the two equal spans included.
    EXPECT_TRUE(clips[0].silencedByOverlap);
    EXPECT_TRUE(clips[1].silencedByOverlap);
    EXPECT_FALSE(clips[2].silencedByOverlap);
    EXPECT_FALSE(clips[3].silencedByOverlap);
    EXPECT_TRUE(clips[4].silencedByOverlap);
}

TEST(QVXOverlapLayering, TracksThatCannotBeLayeredPassUnchanged) {
    QVXNestedClip left = clip("L", 0, 100);
    left.sourceEventID = "shared";
    left.chanTargetLane = 0;
    QVXNestedClip right = clip("R", 0, 100);
    right.sourceEventID = "shared";
    right.chanTargetLane = 1;
    QVXTrack bus = audioTrack("bus", {clip("A", 0, 100), clip("B", 50, 150)});
    bus.kind = QVXTrackKind::Case::aux;
    QVXTrack versions = audioTrack("alt", {clip("A", 0, 100), clip("B", 50, 150)});
    versions.playlists.push_back(QVXPlaylist{});

    const std::vector<QVXTrack> tracks = {
        audioTrack("siblings", {left, right}),
        audioTrack("modeless", {clip("A", 0, 100, std::nullopt), clip("B", 50, 150)}),
        audioTrack("single", {clip("A", 0, 100)}),
        bus,
        versions,
    };
    for (const DAWFormat target : {DAWFormat::ptx, DAWFormat::cpr, DAWFormat::npr}) {
        SCOPED_TRACE(toRaw(target));
        const auto outcome = layered(sessionFrom(DAWFormat::rpp, tracks), target, false, false);
        EXPECT_TRUE(outcome.diagnostics.empty());
        EXPECT_EQ(outcome.session.tracks, tracks);
        EXPECT_EQ(outcome.origins, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    }
}

TEST(QVXOverlapLayering, ExtraTracksSpreadMixingClipsOverLanes) {
    QVXTrack folder = audioTrack("folder", {});
    folder.kind = QVXTrackKind::Case::basicFolder;
    folder.childTrackIDs = {"t", "other"};
    const auto outcome = layered(
        sessionFrom(
            DAWFormat::rpp,
            {folder, audioTrack("t", {clip("A", 0, 100), clip("B", 10, 110), clip("C", 20, 120)}),
             audioTrack("other", {})}),
        DAWFormat::cpr, false, true);

    ASSERT_EQ(ids(outcome.diagnostics), (std::vector<std::string>{"audio.overlap-lanes"}));
    EXPECT_EQ(outcome.diagnostics[0].message,
              "Track t_Lane02: both clips sound at once in Reaper; separate lanes retain all "
              "material.");
    EXPECT_EQ(outcome.diagnostics[0].severity, QVXTargetDiagnostic::Severity::info);
    EXPECT_FALSE(outcome.diagnostics[0].notice);

    const auto& tracks = outcome.session.tracks;
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(tracks[1].name, "Track t");
    EXPECT_EQ(names(tracks[1].clips), (std::vector<std::string>{"A"}));
    EXPECT_EQ(tracks[2].name, "Track t_Lane02");
    EXPECT_EQ(tracks[2].id, generatedID("t", "overlap-lane", "ordinal:1"));
    EXPECT_EQ(names(tracks[2].clips), (std::vector<std::string>{"B"}));
    EXPECT_EQ(tracks[3].name, "Track t_Lane03");
    EXPECT_EQ(tracks[3].id, generatedID("t", "overlap-lane", "ordinal:2"));
    EXPECT_EQ(names(tracks[3].clips), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(tracks[2].childTrackIDs.empty());
    EXPECT_EQ(tracks[0].childTrackIDs,
              (std::vector<std::string>{"t", tracks[2].id, tracks[3].id, "other"}));
    EXPECT_EQ(outcome.origins, (std::vector<std::int64_t>{0, 1, 1, 1, 2}));
}

TEST(QVXOverlapLayering, LaneIdentitiesNeverCollide) {
    // A track whose id is the identity the first lane would get.
    QVXTrack squatter = audioTrack(generatedID("t", "overlap-lane", "ordinal:1"), {});
    const auto outcome =
        layered(sessionFrom(DAWFormat::rpp,
                            {audioTrack("t", {clip("A", 0, 100), clip("B", 10, 110)}), squatter}),
                DAWFormat::npr, false, true);
    ASSERT_EQ(outcome.session.tracks.size(), 3u);
    EXPECT_EQ(outcome.session.tracks[1].id,
              generatedID("t", "overlap-lane", "ordinal:1") + ":collision:1");
}

TEST(QVXOverlapLayering, MutedTopsGetLanesAfterTheTracksBelowThem) {
    const QVXTrack track =
        audioTrack("t", {clip("A", 0, 100), clip("M1", 20, 40, Mode::alwaysMix, true),
                         clip("M2", 30, 50, Mode::alwaysMix, true),
                         clip("M3", 60, 80, Mode::alwaysMix, true)});

    const auto withLanes =
        layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::ptx, false, true);
    EXPECT_TRUE(withLanes.diagnostics.empty());
    const auto& tracks = withLanes.session.tracks;
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(names(tracks[0].clips), (std::vector<std::string>{"A"}));
    EXPECT_EQ(tracks[1].name, "Track t_Lane02");
    EXPECT_EQ(tracks[1].id, generatedID("t", "overlap-muted-top", "ordinal:0"));
    EXPECT_EQ(names(tracks[1].clips), (std::vector<std::string>{"M1", "M3"}));
    EXPECT_TRUE(tracks[1].clips[0].muted);
    EXPECT_EQ(tracks[2].name, "Track t_Lane03");
    EXPECT_EQ(tracks[2].id, generatedID("t", "overlap-muted-top", "ordinal:1"));
    EXPECT_EQ(names(tracks[2].clips), (std::vector<std::string>{"M2"}));
    EXPECT_EQ(withLanes.origins, (std::vector<std::int64_t>{0, 0, 0}));

    const auto without =
        layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::ptx, false, false);
    ASSERT_EQ(ids(without.diagnostics),
              (std::vector<std::string>{"audio.covered-overlap", "audio.covered-overlap",
                                        "audio.covered-overlap"}));
    EXPECT_EQ(without.diagnostics[0].message,
              "Muted top clip not written because extra overlap tracks are off; the clip below "
              "plays whole.");
    EXPECT_EQ(without.diagnostics[0].clip, "M1");
    EXPECT_EQ(without.diagnostics[0].notice->message, "Track t / M1: muted top clip not written.");
    ASSERT_EQ(without.session.tracks.size(), 1u);
    EXPECT_EQ(names(without.session.tracks[0].clips), (std::vector<std::string>{"A"}));
}

TEST(QVXOverlapLayering, CoveredClipIsKeptSilentForCubaseAndRemovedForProTools) {
    const QVXTrack track = audioTrack("t", {clip("Long", 0, 100), clip("Short", 20, 40)});

    const auto cubase = layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::cpr, false, false);
    ASSERT_EQ(ids(cubase.diagnostics),
              (std::vector<std::string>{"audio.covered-overlap", "audio.overlap-single-track"}));
    EXPECT_EQ(cubase.diagnostics[0].message,
              "Fully covered sounding clip kept under another clip; it no longer sounds because "
              "extra overlap tracks are off.");
    EXPECT_EQ(cubase.diagnostics[0].notice->userMessage->target, UserMessageTarget::cubase);
    EXPECT_EQ(cubase.diagnostics[0].notice->userMessage->values,
              (std::map<std::string, std::string>{{"keptUnder", "true"}}));
    const auto& single = cubase.diagnostics[1];
    EXPECT_EQ(single.message,
              "Track t: simultaneous playback becomes front-clip playback because "
              "extra overlap tracks are off.");
    EXPECT_FALSE(single.clip);
    EXPECT_EQ(single.notice->problem, "track.overlapPlaybackChanged");
    EXPECT_EQ(single.notice->userMessage->location, "");
    const auto& kept = cubase.session.tracks[0].clips;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].silencedByOverlap);
    EXPECT_TRUE(kept[1].silencedByOverlap);
    EXPECT_EQ(kept[1].overlapMode, Mode::alwaysMix);

    const auto nuendo = layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::npr, false, false);
    EXPECT_EQ(nuendo.diagnostics[0].notice->userMessage->target, UserMessageTarget::nuendo);

    // In Pro Tools a clip that starts later stays on top of the clip enclosing it; only a
    // clip that starts with its encloser and lies below it is covered.
    const auto later = layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::ptx, false, false);
    EXPECT_EQ(ids(later.diagnostics), (std::vector<std::string>{"audio.overlap-single-track"}));
    const QVXTrack sameStart = audioTrack("t", {clip("Short", 0, 40), clip("Long", 0, 100)});
    const auto removed =
        layered(sessionFrom(DAWFormat::rpp, {sameStart}), DAWFormat::ptx, false, false);
    EXPECT_EQ(ids(removed.diagnostics), (std::vector<std::string>{"audio.covered-overlap"}));
    EXPECT_EQ(names(removed.session.tracks[0].clips), (std::vector<std::string>{"Long"}));
}

TEST(QVXOverlapLayering, TrimCountsOnlyOpenPairsThatSoundedTogether) {
    QVXNestedClip outgoing = clip("X", 300, 400);
    QVXNestedClip incoming = clip("Y", 350, 450);
    QVXFade crossfade;
    crossfade.direction = "crossfade";
    crossfade.start = 350;
    crossfade.duration = 50;
    outgoing.fades = {crossfade};
    const QVXTrack track = audioTrack(
        "t", {clip("A", 0, 100), clip("B", 50, 150), clip("C", 140, 200, Mode::laterReplace),
              clip("Muted", 190, 210, Mode::alwaysMix, true), outgoing, incoming});
    const auto outcome = layered(sessionFrom(DAWFormat::rpp, {track}), DAWFormat::ptx, true, false);
    ASSERT_EQ(ids(outcome.diagnostics), (std::vector<std::string>{"audio.overlap-trim"}));
    EXPECT_EQ(outcome.diagnostics[0].message,
              "track Track t: 1 overlaps trimmed where both clips sounded in Reaper. To retain "
              "simultaneous playback, untick Trim overlapping clips and enable Create extra tracks "
              "for simultaneously sounding clips.");
    const auto& clips = outcome.session.tracks[0].clips;
    for (std::size_t i = 0; i + 1 < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            if (QVXTrackClips::overlap(clips[i], clips[j])) {
                EXPECT_TRUE(QVXTrackClips::crossfadeJoined(clips[i], clips[j]))
                    << *clips[i].name << " and " << *clips[j].name << " still overlap";
            }
        }
    }
    EXPECT_EQ(clips.front().name, "A");
    EXPECT_EQ(clips.front().end, 50);
}

TEST(QVXOverlapLayering, FrontClipPlaybackForProToolsMarksEveryClipReplacing) {
    const auto outcome = layered(
        sessionFrom(DAWFormat::rpp, {audioTrack("t", {clip("A", 0, 100), clip("B", 50, 150)})}),
        DAWFormat::ptx, false, false);
    EXPECT_EQ(ids(outcome.diagnostics), (std::vector<std::string>{"audio.overlap-single-track"}));
    for (const auto& made : outcome.session.tracks[0].clips)
        EXPECT_EQ(made.overlapMode, Mode::laterReplace);
}

// Random tracks of overlapping clips, trimmed for Pro Tools: what remains never overlaps,
// and every stretch that some clip covered is still covered.
TEST(QVXOverlapLayering, TrimmingLeavesNoOverlapAndNoGap) {
    std::mt19937_64 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<QVXNestedClip> clips;
        const int count = 2 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            const std::int64_t start = static_cast<std::int64_t>(random() % 500);
            const std::int64_t length = 1 + static_cast<std::int64_t>(random() % 200);
            const Mode mode = random() % 3 == 0 ? Mode::laterReplace : Mode::alwaysMix;
            clips.push_back(clip("c" + std::to_string(i), start, start + length, mode));
            if (random() % 4 == 0)
                clips.back().playbackPriority = static_cast<std::int64_t>(random() % 3);
        }
        const auto outcome = layered(sessionFrom(DAWFormat::rpp, {audioTrack("t", clips)}),
                                     DAWFormat::ptx, true, false);
        const auto& pieces = outcome.session.tracks[0].clips;
        auto covered = [](const std::vector<QVXNestedClip>& list, std::int64_t x) {
            return std::any_of(list.begin(), list.end(),
                               [&](const QVXNestedClip& c) { return c.start <= x && x < c.end; });
        };
        for (std::int64_t x = 0; x < 700; ++x)
            ASSERT_EQ(covered(pieces, x), covered(clips, x)) << "round " << round << " at " << x;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                ASSERT_FALSE(QVXTrackClips::overlap(pieces[i], pieces[j])) << "round " << round;
    }
}

// A stack of clips that all sound at once needs one lane each; the lanes are made in order
// and their identities are all different.
TEST(QVXOverlapLayering, StackOfMixingClipsGetsOneLaneEach) {
    std::vector<QVXNestedClip> clips;
    for (int i = 0; i < 60; ++i)
        clips.push_back(clip("c" + std::to_string(i), i, 1000 + i));
    const auto outcome =
        layered(sessionFrom(DAWFormat::rpp, {audioTrack("t", clips)}), DAWFormat::cpr, false, true);
    const auto& tracks = outcome.session.tracks;
    ASSERT_EQ(tracks.size(), 60u);
    std::set<std::string> seen;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        ASSERT_EQ(tracks[k].clips.size(), 1u);
        EXPECT_EQ(tracks[k].clips[0].name, "c" + std::to_string(k));
        EXPECT_TRUE(seen.insert(tracks[k].id).second);
    }
    EXPECT_EQ(tracks[59].name, "Track t_Lane60");
}

// Chained overlaps on one long track, for every target and switch setting: the pass must stay
// fast (it would take minutes if it compared every clip with every other).
TEST(QVXOverlapLayering, LongTrackOfChainedOverlaps) {
    std::vector<QVXNestedClip> clips;
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t start = i * 100;
        clips.push_back(clip("c" + std::to_string(i), start, start + 150 + (i % 3) * 40,
                             i % 5 == 0 ? Mode::laterReplace : Mode::alwaysMix, i % 7 == 0));
    }
    for (const DAWFormat target : {DAWFormat::ptx, DAWFormat::cpr, DAWFormat::rpp})
        for (const auto& [trim, extra] :
             {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
            SCOPED_TRACE(std::string(toRaw(target)) + (trim    ? " trim"
                                                       : extra ? " extra"
                                                               : " neither"));
            const auto outcome =
                layered(sessionFrom(target == DAWFormat::rpp ? DAWFormat::ptx : DAWFormat::rpp,
                                    {audioTrack("t", clips)}),
                        target, trim, extra);
            EXPECT_FALSE(outcome.session.tracks.empty());
        }
}

}  // namespace
}  // namespace mavrelund
