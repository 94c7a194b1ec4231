#include "core/alternatives/QVXLanePlaybackNotes.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXTrack laneTrack(std::string name, std::vector<std::string> identityNames,
                   QVXAlternativePlayback playback) {
    QVXTrack track(name, name);
    track.alternatives = QVXTrackAlternatives{};
    for (std::size_t i = 0; i < identityNames.size(); ++i) {
        QVXAlternativeIdentity identity;
        identity.id = "id" + std::to_string(i);
        identity.name = identityNames[i];
        track.alternatives->identities.push_back(identity);
    }
    track.alternatives->playback = std::move(playback);
    return track;
}

std::string silenceText(const std::string& track, const std::string& lane,
                        const std::string& target) {
    return "Track '" + track + "': NO lane is playing in Reaper (the track is silent) — " + target +
           " cannot represent an all-inactive state, and no lane was silently activated in the "
           "source model. '" +
           lane + "' fills the required active slot and WILL be audible; mute the track in " +
           target + " to preserve the silence";
}

std::string severalText(const std::string& track, int count, const std::string& lane,
                        const std::string& target) {
    return "Track '" + track + "': " + std::to_string(count) + " lanes playing in Reaper — " +
           target + " plays one; kept '" + lane +
           "' (lowest visual ordinal); the other playing lanes are preserved as inactive "
           "alternatives";
}

TEST(QVXLanePlaybackNotesTest, NotesTable) {
    QVXTrack video = laneTrack("Pic", {"A"}, QVXAlternativePlayback::laneSet({}));
    video.kind = QVXTrackKind(QVXTrackKind::Case::video);
    QVXSession session;
    session.tracks = {
        laneTrack("Quiet", {"", "B"}, QVXAlternativePlayback::laneSet({})),
        laneTrack("Two", {"A", "", "C"}, QVXAlternativePlayback::laneSet({"id2", "id1"})),
        laneTrack("Dup", {"A", "B"}, QVXAlternativePlayback::laneSet({"id1", "id1"})),
        laneTrack("One", {"A", "B"}, QVXAlternativePlayback::laneSet({"id1"})),
        laneTrack("Unknown", {"A", "B"}, QVXAlternativePlayback::laneSet({"x", "y"})),
        laneTrack("Single", {"A", "B"}, QVXAlternativePlayback::single(5)),
        laneTrack("Empty", {}, QVXAlternativePlayback::laneSet({})),
        QVXTrack("plain", "Plain"),
        video,
    };
    struct Case {
        const char* target;
        bool exempt;
        QVXLanePlaybackNotes expected;
    };
    const std::vector<QVXLanePlaybackNote> several = {
        {"Two", severalText("Two", 2, "Lane 2", "Pro Tools")},
        {"Dup", severalText("Dup", 2, "B", "Pro Tools")},
    };
    const Case cases[] = {
        {"Pro Tools",
         false,
         {several,
          {{"Quiet", silenceText("Quiet", "Lane 1", "Pro Tools")},
           {"Pic", silenceText("Pic", "A", "Pro Tools")}}}},
        {"Nuendo",
         true,
         {{{"Two", severalText("Two", 2, "Lane 2", "Nuendo")},
           {"Dup", severalText("Dup", 2, "B", "Nuendo")}},
          {{"Quiet", silenceText("Quiet", "Lane 1", "Nuendo")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(lanePlaybackNotes(session, c.target, c.exempt), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
