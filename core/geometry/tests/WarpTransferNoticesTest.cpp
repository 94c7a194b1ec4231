#include "core/geometry/WarpTransferNotices.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::point;
using geometry_test::sampleCurve;

QVXNestedClip warpedClip(std::optional<std::string> name, std::int64_t start = 0) {
    QVXNestedClip clip = clipAt(start, start + 100, 0);
    clip.name = std::move(name);
    clip.sourceTimeCurve = sampleCurve({point(0, 0), point(50, 120), point(100, 200)});
    return clip;
}

QVXTake takeOf(const std::string& id, QVXNestedClip clip) {
    QVXTake take;
    take.id = id;
    take.clip = std::move(clip);
    return take;
}

QVXSession sessionWith(std::vector<QVXNestedClip> clips) {
    QVXSession session;
    QVXTrack track("t1", "Dialog");
    track.clips = std::move(clips);
    session.tracks.push_back(std::move(track));
    return session;
}

std::vector<std::string> messages(const std::vector<QVXConversionNotice>& notices) {
    return QVXConversionNotice::messages(notices);
}

TEST(WarpTransferNoticesTest, OneNoticePerBendingClip) {
    const auto notices =
        warpTransferNotices(sessionWith({warpedClip("Take 3")}), UserMessageTarget::cubase, {});
    ASSERT_EQ(notices.size(), 1U);
    const QVXConversionNotice& notice = notices[0];
    EXPECT_EQ(notice.message, "Dialog: Take 3: internal warp processing is not transferred.");
    EXPECT_EQ(notice.problem, "clip.stretch");
    EXPECT_EQ(notice.explanation,
              "The detailed source time curve is retained in QVX. The internal warp processing "
              "is not transferred by the current target encoder. Review target timing or render "
              "this processing in the source DAW for exact playback.");
    EXPECT_EQ(notice.subject, "Take 3");
    EXPECT_EQ(notice.affectedCount, std::nullopt);
    EXPECT_EQ(notice.insertOccurrence, std::nullopt);
    ASSERT_TRUE(notice.userMessage);
    EXPECT_EQ(notice.userMessage->key, UserMessageKey::clip_stretch);
    EXPECT_EQ(notice.userMessage->subject, "Take 3");
    EXPECT_EQ(notice.userMessage->location, "Dialog");
    EXPECT_EQ(notice.userMessage->count, 1);
    EXPECT_EQ(notice.userMessage->target, UserMessageTarget::cubase);
    EXPECT_EQ(notice.userMessage->sourceTarget, std::nullopt);
    EXPECT_TRUE(notice.userMessage->values.empty());
}

TEST(WarpTransferNoticesTest, WhichClipsAreReported) {
    QVXNestedClip straight = warpedClip("Straight");
    straight.sourceTimeCurve = sampleCurve({point(0, 0), point(50, 100), point(100, 200)});
    QVXNestedClip twoPoints = warpedClip("Two");
    twoPoints.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 300)});
    QVXNestedClip omitted = warpedClip("Omitted");
    omitted.placementOmitted = true;
    omitted.materialMembers = {warpedClip("Member of omitted", 500)};
    QVXNestedClip byFile = warpedClip(std::nullopt, 200);
    byFile.sourceFile = "file.wav";
    const QVXNestedClip anonymous = warpedClip(std::nullopt, 300);
    const auto notices =
        warpTransferNotices(sessionWith({straight, twoPoints, omitted, byFile, anonymous}),
                            UserMessageTarget::reaper, {});
    EXPECT_EQ(messages(notices),
              (std::vector<std::string>{
                  "Dialog: file.wav: internal warp processing is not transferred.",
                  "Dialog: Audio clip: internal warp processing is not transferred.",
                  "Dialog: Member of omitted: internal warp processing is not transferred."}));
}

TEST(WarpTransferNoticesTest, KeysDecideDuplicatesAndExclusions) {
    // The same clip on the track and on a playlist has the same key: one notice.
    QVXSession session = sessionWith({warpedClip("A")});
    session.tracks[0].playlists.push_back(QVXPlaylist{"p", {warpedClip("A")}, std::nullopt});
    EXPECT_EQ(warpTransferNotices(session, UserMessageTarget::proTools, {}).size(), 1U);

    // An excluded key gets no notice, but its members are judged by their own keys.
    QVXNestedClip excluded = warpedClip("A");
    excluded.sourceEventID = "ev";
    excluded.materialMembers = {warpedClip("Member", 700)};
    const auto notices =
        warpTransferNotices(sessionWith({excluded}), UserMessageTarget::proTools, {"t1:ev"});
    EXPECT_EQ(
        messages(notices),
        (std::vector<std::string>{"Dialog: Member: internal warp processing is not transferred."}));
}

TEST(WarpTransferNoticesTest, TakesAreJudgedUnlessTheActiveOneRepeatsItsClip) {
    QVXNestedClip clip = warpedClip("Clip");
    QVXNestedClip repeat = warpedClip("Repeat");
    QVXNestedClip moved = warpedClip("Moved", 10);
    QVXNestedClip inactive = warpedClip("Inactive");
    clip.alternatives = QVXClipAlternatives{{takeOf("t0", repeat), takeOf("t1", inactive)}, 0};
    auto notices = warpTransferNotices(sessionWith({clip}), UserMessageTarget::proTools, {});
    EXPECT_EQ(messages(notices),
              (std::vector<std::string>{
                  "Dialog: Clip: internal warp processing is not transferred.",
                  "Dialog: Inactive: internal warp processing is not transferred."}));

    // An active take whose geometry differs is judged on its own key.
    clip.alternatives = QVXClipAlternatives{{takeOf("t0", moved)}, 0};
    notices = warpTransferNotices(sessionWith({clip}), UserMessageTarget::proTools, {});
    EXPECT_EQ(notices.size(), 2U);
    // Its key is the parent's key followed by the take id; excluding that key silences it.
    notices = warpTransferNotices(sessionWith({clip}), UserMessageTarget::proTools,
                                  {"t1:Clip:0:100:0/take:t0"});
    EXPECT_EQ(notices.size(), 1U);
    // A take with an event identity is keyed by it.
    clip.alternatives->takes[0].clip->sourceEventID = "take-event";
    notices =
        warpTransferNotices(sessionWith({clip}), UserMessageTarget::proTools, {"t1:take-event"});
    EXPECT_EQ(notices.size(), 1U);
}

TEST(WarpTransferNoticesTest, AudioPoolClipsButNotMIDIPoolClips) {
    QVXSession session;
    session.poolClips.emplace_back("p1", "Pool", warpedClip("Loop"));
    session.poolClips.emplace_back("p2", "MIDI", warpedClip("MIDI"), QVXMIDIClip{});
    const auto notices = warpTransferNotices(session, UserMessageTarget::nuendo, {});
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].message,
              "Unused pool items: Loop: internal warp processing is not transferred.");
    EXPECT_EQ(notices[0].userMessage->location, "Unused pool items");
    EXPECT_TRUE(
        warpTransferNotices(session, UserMessageTarget::nuendo, {"pool:p1:Loop:0:100:0"}).empty());
}

}  // namespace
}  // namespace mavrelund
