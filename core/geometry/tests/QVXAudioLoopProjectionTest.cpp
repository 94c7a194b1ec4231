#include "core/geometry/QVXAudioLoopProjection.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::point;
using geometry_test::sampleCurve;

// A clip that wraps a 1000-sample file three times (see the splitter's tests).
QVXNestedClip wrappingClip(std::optional<std::string> eventID = "E") {
    QVXNestedClip clip = clipAt(1000, 3500, 500);
    clip.loop = true;
    clip.sourcePoolID = "f";
    clip.sourceEventID = std::move(eventID);
    clip.sourceTimeCurve = sampleCurve({point(0, 0), point(3000, 3000)});
    return clip;
}

QVXPoolFile file(const std::string& id, std::int64_t rate, std::optional<std::int64_t> length) {
    QVXPoolFile made;
    made.id = id;
    made.path = id + ".wav";
    made.declaredKind = QVXMediaKind::audio;
    made.sampleRateHint = rate;
    made.fileFrameCountHint = length;
    return made;
}

QVXSession sessionWith(std::vector<QVXTrack> tracks,
                       std::vector<QVXPoolFile> files = {file("f", 48000, 1000)}) {
    QVXSession session;
    session.sampleRate = 48000;
    session.poolFiles = std::move(files);
    session.tracks = std::move(tracks);
    return session;
}

QVXTrack trackWith(const std::string& id, std::vector<QVXNestedClip> clips) {
    QVXTrack track(id, id);
    track.clips = std::move(clips);
    return track;
}

std::vector<std::string> eventIDs(const std::vector<QVXNestedClip>& clips) {
    std::vector<std::string> ids;
    for (const QVXNestedClip& clip : clips)
        ids.push_back(clip.sourceEventID.value_or("-"));
    return ids;
}

TEST(QVXAudioLoopProjectionTest, PiecesGetStableIdentitiesPerTrack) {
    QVXTrack first = trackWith("t1", {wrappingClip()});
    first.playlists.push_back(QVXPlaylist{"take 2", {wrappingClip()}, std::nullopt});
    const QVXSession projected = QVXAudioLoopProjection::projectSession(
        sessionWith({first, trackWith("t2", {wrappingClip()})}));
    const std::vector<std::string> plainNames = {"E:file-loop:0", "E:file-loop:1", "E:file-loop:2"};
    EXPECT_EQ(eventIDs(projected.tracks[0].clips), plainNames);
    EXPECT_EQ(eventIDs(projected.tracks[0].playlists[0].clips), plainNames);
    EXPECT_EQ(eventIDs(projected.tracks[1].clips),
              (std::vector<std::string>{"E:file-loop:0#1", "E:file-loop:1#1", "E:file-loop:2#1"}));
    for (const QVXNestedClip& piece : projected.tracks[0].clips) {
        EXPECT_FALSE(piece.loop);
        EXPECT_EQ(piece.sourcePoolID, "f");
    }
}

TEST(QVXAudioLoopProjectionTest, TakenIdentitiesAreSkipped) {
    QVXNestedClip existing = clipAt(0, 10, 0);
    existing.sourceEventID = "E:file-loop:0";
    // A take clip deep inside another clip still counts as known.
    QVXNestedClip holder = clipAt(20, 30, 0);
    QVXTake take;
    take.clip = clipAt(20, 30, 0);
    take.clip->sourceEventID = "E:file-loop:2";
    holder.alternatives = QVXClipAlternatives{{take}, 0};
    const QVXSession projected = QVXAudioLoopProjection::projectSession(
        sessionWith({trackWith("t1", {existing, holder, wrappingClip()})}));
    EXPECT_EQ(eventIDs(projected.tracks[0].clips),
              (std::vector<std::string>{"E:file-loop:0", "-", "E:file-loop:0#1", "E:file-loop:1",
                                        "E:file-loop:2#1"}));
}

TEST(QVXAudioLoopProjectionTest, ClipsThatPassThroughUnchanged) {
    QVXNestedClip notLooping = wrappingClip();
    notLooping.loop = false;
    QVXNestedClip noCurve = wrappingClip();
    noCurve.sourceTimeCurve.reset();
    QVXNestedClip tickCurve = wrappingClip();
    tickCurve.sourceTimeCurve->positionIsTicks = true;
    QVXNestedClip unknownPool = wrappingClip();
    unknownPool.sourcePoolID = "missing";
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::vector<QVXPoolFile> files;
    };
    const Case cases[] = {
        {"not looping", notLooping, {file("f", 48000, 1000)}},
        {"no curve", noCurve, {file("f", 48000, 1000)}},
        {"tick curve", tickCurve, {file("f", 48000, 1000)}},
        {"unknown pool identity", unknownPool, {file("f", 48000, 1000)}},
        {"other file rate", wrappingClip(), {file("f", 44100, 1000)}},
        {"unknown length", wrappingClip(), {file("f", 48000, std::nullopt)}},
        {"shared identity", wrappingClip(), {file("f", 48000, 1000), file("f", 48000, 1000)}},
        {"no pool", wrappingClip(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSession session = sessionWith({trackWith("t1", {c.clip})}, c.files);
        EXPECT_EQ(QVXAudioLoopProjection::projectSession(session).tracks, session.tracks);
    }
}

TEST(QVXAudioLoopProjectionTest, LoopFreeClipLosesOnlyItsLoopFlag) {
    QVXNestedClip inside = wrappingClip();
    inside.end = 1400;
    const QVXSession projected =
        QVXAudioLoopProjection::projectSession(sessionWith({trackWith("t1", {inside})}));
    ASSERT_EQ(projected.tracks[0].clips.size(), 1U);
    QVXNestedClip expected = inside;
    expected.loop = false;
    EXPECT_EQ(projected.tracks[0].clips[0], expected);
}

TEST(QVXAudioLoopProjectionTest, FileLengthPrefersFactsThenHints) {
    // The cached facts say the file is long enough: the clip is loop-free.
    QVXPoolFile facts = file("f", 48000, 1000);
    facts.cachedAudioInfo = AudioFileInfo{};
    facts.cachedAudioInfo->sampleRate = 48000;
    facts.cachedAudioInfo->durationSamples = 5000;
    const QVXSession projected = QVXAudioLoopProjection::projectSession(
        sessionWith({trackWith("t1", {wrappingClip()})}, {facts}));
    ASSERT_EQ(projected.tracks[0].clips.size(), 1U);
    EXPECT_FALSE(projected.tracks[0].clips[0].loop);

    // Without a frame count hint the duration in samples is used.
    QVXPoolFile duration = file("f", 48000, std::nullopt);
    duration.durationSamples = 1000;
    EXPECT_EQ(QVXAudioLoopProjection::projectSession(
                  sessionWith({trackWith("t1", {wrappingClip()})}, {duration}))
                  .tracks[0]
                  .clips.size(),
              3U);
}

TEST(QVXAudioLoopProjectionTest, PiecesWithoutEventIdentityAndNestedClips) {
    QVXNestedClip anonymous = wrappingClip(std::nullopt);
    QVXNestedClip holder = clipAt(0, 10, 0);
    holder.materialMembers = {wrappingClip("member")};
    QVXSession session = sessionWith({trackWith("t1", {anonymous, holder})});
    session.poolClips.emplace_back("p", "pool", wrappingClip("pool"));
    const QVXSession projected = QVXAudioLoopProjection::projectSession(session);
    EXPECT_EQ(eventIDs(projected.tracks[0].clips), (std::vector<std::string>{"-", "-", "-", "-"}));
    // Member and pool clips are not split.
    EXPECT_EQ(projected.tracks[0].clips[3], holder);
    EXPECT_EQ(projected.poolClips, session.poolClips);
}

}  // namespace
}  // namespace mavrelund
