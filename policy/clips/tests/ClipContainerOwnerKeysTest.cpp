#include "policy/clips/ClipContainerOwnerKeys.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXNestedClip clip(std::string name) {
    QVXNestedClip result;
    result.name = std::move(name);
    return result;
}

QVXPlaylist playlist(std::string name, std::vector<QVXNestedClip> clips) {
    QVXPlaylist result;
    result.name = std::move(name);
    result.clips = std::move(clips);
    return result;
}

QVXAlternativeIdentity identity(std::string id, std::string name) {
    QVXAlternativeIdentity result;
    result.id = std::move(id);
    result.name = std::move(name);
    return result;
}

QVXAlternativePayload<QVXNestedClip> payload(std::string identityID,
                                             std::vector<QVXNestedClip> clips = {}) {
    return {std::move(identityID), std::move(clips), std::nullopt};
}

// A track with three alternatives, the second playing: "b" is shared by two identities.
QVXTrack trackWithAlternatives() {
    QVXTrack track("T", "Dx");
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a", "Take A"), identity("b:1", "Take B"),
                               identity("c", "Take C"), identity("c", "Take C again")};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.audio = {payload("b:1"), payload("a"), payload("c"), payload("zz")};
    track.alternatives = alternatives;
    track.playlists = {playlist("", {}), playlist("Alt", {}), playlist("Third", {})};
    return track;
}

// One visit of the walk, as the step saw it.
struct Visit {
    std::string key;
    std::string label;
    std::size_t size = 0;

    bool operator==(const Visit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Visit& visit) {
    return out << visit.key << " | " << visit.label << " | " << visit.size;
}

TEST(ClipContainerOwnerKeys, WalkOrderKeysAndLabels) {
    QVXSession session;
    for (int i = 0; i < 4; ++i)
        session.tracks.push_back(QVXTrack("T" + std::to_string(i), "Track " + std::to_string(i)));
    QVXTrack fifth = trackWithAlternatives();
    fifth.clips = {clip("main")};
    session.tracks.push_back(fifth);
    session.poolClips = {QVXPoolClip("P0", "Pool 0", clip("pool 0")),
                         QVXPoolClip("P1", "Pool 1", clip("pool 1"), QVXMIDIClip{})};

    std::vector<Visit> visits;
    visitClipContainers(session, [&](std::vector<QVXNestedClip>& clips, const std::string& key,
                                     const std::string& label) {
        visits.push_back({key, label, clips.size()});
        return clips;
    });
    std::vector<Visit> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(
            {"track:" + std::to_string(i) + ":main", "Track " + std::to_string(i), 0});
    const std::vector<Visit> fifthVisits = {
        {"track:4:main", "Dx", 1},
        // A playlist without a name is labelled with the bare track name.
        {"track:4:playlist:0", "Dx", 0},
        {"track:4:playlist:1", "Dx / Alt", 0},
        {"track:4:playlist:2", "Dx / Third", 0},
        // The active alternative is labelled with the bare track name though it has a name.
        {"track:4:alternative:0", "Dx", 0},
        {"track:4:alternative:1", "Dx / Take A", 0},
        // An id shared by two identities has no name.
        {"track:4:alternative:2", "Dx", 0},
        // An id no identity carries has none either.
        {"track:4:alternative:3", "Dx", 0},
        // Pool clips as lists of one, MIDI ones included.
        {"pool:0", "Unused pool", 1},
        {"pool:1", "Unused pool", 1},
    };
    expected.insert(expected.end(), fifthVisits.begin(), fifthVisits.end());
    EXPECT_EQ(visits, expected);
}

TEST(ClipContainerOwnerKeys, EveryVisitedListIsWrittenBack) {
    QVXSession session;
    QVXTrack track = trackWithAlternatives();
    track.clips = {clip("m1"), clip("m2")};
    track.playlists[1].clips = {clip("p1")};
    track.alternatives->audio[2].clips = {clip("a1")};
    track.alternatives->midi = {{"a", {QVXMIDIClip{}}, std::nullopt}};
    session.tracks = {track};
    session.poolClips = {QVXPoolClip("P0", "Pool 0", clip("pool"))};

    // The step renames each clip after its list's key and adds one clip to each list.
    const QVXSession walked = visitClipContainers(
        session, [](std::vector<QVXNestedClip>& clips, const std::string& key, const std::string&) {
            std::vector<QVXNestedClip> result;
            for (QVXNestedClip& each : clips) {
                each.name = key + "/" + each.name.value_or("");
                result.push_back(each);
            }
            result.push_back(clip(key + "/added"));
            return result;
        });
    const QVXTrack& out = walked.tracks[0];
    auto names = [](const std::vector<QVXNestedClip>& clips) {
        std::vector<std::string> result;
        for (const QVXNestedClip& each : clips)
            result.push_back(each.name.value_or(""));
        return result;
    };
    EXPECT_EQ(names(out.clips), (std::vector<std::string>{"track:0:main/m1", "track:0:main/m2",
                                                          "track:0:main/added"}));
    EXPECT_EQ(names(out.playlists[1].clips),
              (std::vector<std::string>{"track:0:playlist:1/p1", "track:0:playlist:1/added"}));
    EXPECT_EQ(
        names(out.alternatives->audio[2].clips),
        (std::vector<std::string>{"track:0:alternative:2/a1", "track:0:alternative:2/added"}));
    // MIDI payloads are not visited.
    EXPECT_EQ(out.alternatives->midi, track.alternatives->midi);
    // A pool clip takes the first clip of its list.
    EXPECT_EQ(walked.poolClips[0].clip.name, "pool:0/pool");
    EXPECT_EQ(walked.poolClips[0].id, "P0");
    // The caller's session is unchanged.
    EXPECT_EQ(session.tracks[0].clips[0].name, "m1");

    // An empty list back for a pool clip keeps its clip.
    const QVXSession emptied = visitClipContainers(
        session, [](std::vector<QVXNestedClip>&, const std::string&, const std::string&) {
            return std::vector<QVXNestedClip>{};
        });
    EXPECT_TRUE(emptied.tracks[0].clips.empty());
    EXPECT_EQ(emptied.poolClips[0].clip.name, "pool");
}

TEST(ClipContainerOwnerKeys, EmptySessionNeverCallsTheStep) {
    bool called = false;
    const QVXSession walked = visitClipContainers(
        QVXSession{},
        [&](std::vector<QVXNestedClip>& clips, const std::string&, const std::string&) {
            called = true;
            return clips;
        });
    EXPECT_FALSE(called);
    EXPECT_TRUE(walked.tracks.empty());
    EXPECT_TRUE(walked.poolClips.empty());
}

TEST(ClipContainerOwnerKeys, IdentityKeysWithoutPositionalKeys) {
    struct Case {
        const char* name;
        void (*change)(QVXTrack&);
        TrackClipContainerOwners expected;
    };
    const std::vector<Case> cases = {
        {"single active alternative, one playlist per inactive identity",
         [](QVXTrack&) {},
         {{"track:3:alt:3:b:1", "Dx"},
          {{"track:3:alt:1:a", "Dx"},
           {"track:3:alt:1:c", "Dx / Alt"},
           {"track:3:alt:1:c", "Dx / Third"}},
          {{"track:3:alt:3:b:1", "Dx"},
           {"track:3:alt:1:a", "Dx / Take A"},
           {"track:3:alt:1:c", "Dx"},
           {"track:3:alt:2:zz", "Dx"}}}},
        {"playlists not one per inactive identity keep positions",
         [](QVXTrack& t) { t.playlists.pop_back(); },
         {{"track:3:alt:3:b:1", "Dx"},
          {{"track:3:playlist:0", "Dx"}, {"track:3:playlist:1", "Dx / Alt"}},
          {{"track:3:alt:3:b:1", "Dx"},
           {"track:3:alt:1:a", "Dx / Take A"},
           {"track:3:alt:1:c", "Dx"},
           {"track:3:alt:2:zz", "Dx"}}}},
        {"active index outside the identities",
         [](QVXTrack& t) { t.alternatives->playback = QVXAlternativePlayback::single(4); },
         {{"track:3:main", "Dx"},
          {{"track:3:playlist:0", "Dx"},
           {"track:3:playlist:1", "Dx / Alt"},
           {"track:3:playlist:2", "Dx / Third"}},
          {{"track:3:alternative:0", "Dx / Take B"},
           {"track:3:alternative:1", "Dx / Take A"},
           {"track:3:alternative:2", "Dx"},
           {"track:3:alternative:3", "Dx"}}}},
        {"lane set",
         [](QVXTrack& t) { t.alternatives->playback = QVXAlternativePlayback::laneSet({"a"}); },
         {{"track:3:main", "Dx"},
          {{"track:3:playlist:0", "Dx"},
           {"track:3:playlist:1", "Dx / Alt"},
           {"track:3:playlist:2", "Dx / Third"}},
          {{"track:3:alternative:0", "Dx / Take B"},
           {"track:3:alternative:1", "Dx / Take A"},
           {"track:3:alternative:2", "Dx"},
           {"track:3:alternative:3", "Dx"}}}},
        {"no alternatives",
         [](QVXTrack& t) { t.alternatives.reset(); },
         {{"track:3:main", "Dx"},
          {{"track:3:playlist:0", "Dx"},
           {"track:3:playlist:1", "Dx / Alt"},
           {"track:3:playlist:2", "Dx / Third"}},
          {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = trackWithAlternatives();
        c.change(track);
        EXPECT_EQ(trackClipContainerOwners(track, 3, false), c.expected);
        // With positional keys the labels are the same and every key is positional.
        const TrackClipContainerOwners positional = trackClipContainerOwners(track, 3, true);
        EXPECT_EQ(positional.clips, (ClipContainerOwner{"track:3:main", c.expected.clips.label}));
        ASSERT_EQ(positional.alternatives.size(), c.expected.alternatives.size());
        for (std::size_t k = 0; k < positional.alternatives.size(); ++k) {
            EXPECT_EQ(positional.alternatives[k].key, "track:3:alternative:" + std::to_string(k));
            EXPECT_EQ(positional.alternatives[k].label, c.expected.alternatives[k].label);
        }
    }
    // The byte count is of the UTF-8 text.
    QVXTrack accented("T", "Dx");
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("\u00e9t\u00e9", "")};
    alternatives.playback = QVXAlternativePlayback::single(0);
    accented.alternatives = alternatives;
    EXPECT_EQ(trackClipContainerOwners(accented, 0, false).clips.key,
              "track:0:alt:5:\u00e9t\u00e9");
    EXPECT_EQ(poolClipContainerOwner(7), (ClipContainerOwner{"pool:7", "Unused pool"}));
}

}  // namespace
}  // namespace mavrelund
