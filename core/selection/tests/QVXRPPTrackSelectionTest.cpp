#include "core/model/QVXTrack.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/selection/QVXRPPTrackSelection.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXTrack track(std::string id, bool hidden, bool active,
               std::optional<std::vector<bool>> mutePoints = std::nullopt) {
    QVXTrack result(id, "Track " + id);
    result.hidden = hidden;
    result.active = active;
    if (mutePoints) {
        result.mute = std::vector<QVXMutePoint>{};
        for (const bool muted : *mutePoints)
            result.mute->push_back(
                QVXMutePoint{static_cast<std::int64_t>(result.mute->size()), muted});
    }
    return result;
}

TrackDataOptions skipping(bool hidden, bool inactive, bool muted) {
    TrackDataOptions options;
    options.skipHiddenTracks = hidden;
    options.skipInactiveTracks = inactive;
    options.skipMutedTracks = muted;
    return options;
}

TEST(QVXRPPTrackSelection, ExcludedTrackIDs) {
    QVXTrack staticallyMuted = track("static", false, true, std::vector<bool>{});
    staticallyMuted.muteStatic = true;
    const std::vector<QVXTrack> tracks = {
        track("plain", false, true),
        track("hidden", true, true),
        track("inactive", false, false),
        track("muted", false, true, std::vector<bool>{true}),
        track("unmuted", false, true, std::vector<bool>{false}),
        track("twice", false, true, std::vector<bool>{true, true}),
        staticallyMuted,
    };
    struct Case {
        const char* name;
        TrackDataOptions options;
        std::set<std::string> expected;
    };
    TrackDataOptions explicitOnly;
    explicitOnly.excludedTrackIDs = {TextKey("plain")};
    const std::vector<Case> cases = {
        {"no skip switch", skipping(false, false, false), {}},
        {"hidden", skipping(true, false, false), {"hidden"}},
        {"inactive", skipping(false, true, false), {"inactive"}},
        {"muted: one muted point only", skipping(false, false, true), {"muted"}},
        {"all", skipping(true, true, true), {"hidden", "inactive", "muted"}},
        {"explicit exclusions are not applied here", explicitOnly, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXRPPTrackSelection::excludedTrackIDs(tracks, c.options), c.expected);
    }
}

TEST(QVXRPPTrackSelection, InactiveTrackNotices) {
    const std::vector<QVXTrack> tracks = {
        track("A", false, false), track("B", true, false),          track("C", false, true),
        track("D", false, false), track("Caf\u00e9", false, false),
    };
    struct Case {
        const char* name;
        TrackDataOptions options;
        std::set<std::string> trackNames;
        std::vector<std::string> subjects;
    };
    const std::vector<Case> cases = {
        {"every inactive track",
         skipping(false, false, false),
         {},
         {"Track A", "Track B", "Track D", "Track Caf\u00e9"}},
        {"hidden inactive track skipped",
         skipping(true, false, false),
         {},
         {"Track A", "Track D", "Track Caf\u00e9"}},
        {"inactive tracks skipped", skipping(false, true, false), {}, {}},
        {"named tracks only",
         skipping(false, false, false),
         {"Track D", "Track C", "track a"},
         {"Track D"}},
        {"a name in the other normal form",
         skipping(false, false, false),
         {"Track Cafe\u0301"},
         {"Track Caf\u00e9"}},
        {"a name in other letter case", skipping(false, false, false), {"TRACK CAF\u00c9"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> subjects;
        for (const auto& notice :
             QVXRPPTrackSelection::inactiveTrackNotices(tracks, c.options, c.trackNames))
            subjects.push_back(notice.subject.value_or("<none>"));
        EXPECT_EQ(subjects, c.subjects);
    }
}

TEST(QVXRPPTrackSelection, InactiveTrackNoticeText) {
    EXPECT_FALSE(QVXRPPTrackSelection::inactiveTrackNotice(track("A", false, true)));
    const auto notice = QVXRPPTrackSelection::inactiveTrackNotice(track("A", false, false));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message,
              "Track A: Inactive tracks are converted muted; their automation is kept but "
              "bypassed.");
    EXPECT_EQ(notice->problem, "reaper.inactiveTrack");
    EXPECT_EQ(notice->explanation,
              "Inactive tracks are converted muted; their automation is kept but bypassed.");
    EXPECT_EQ(notice->subject, "Track A");
    EXPECT_FALSE(notice->affectedCount);
    EXPECT_FALSE(notice->userMessage);
    EXPECT_FALSE(notice->insertOccurrence);
}

}  // namespace
}  // namespace mavrelund
