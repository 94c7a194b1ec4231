#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;
using testing::missing;
using testing::problemOf;
using testing::SessionCase;
using testing::validSession;

QVXVideoClip videoClip(std::string trackID, std::optional<std::string> poolID) {
    QVXVideoClip clip;
    clip.trackID = std::move(trackID);
    clip.sourceFile = "Picture.mov";
    clip.sourcePoolID = std::move(poolID);
    return clip;
}

QVXPoolFile poolFile(std::optional<std::string> id) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = "Video/Picture.mov";
    return file;
}

QVXTrackAlternatives alternativesWithVideo(std::vector<QVXVideoClip> clips) {
    QVXTrackAlternatives alternatives;
    alternatives.identities = {{"v1", "Version 1", QVXIdentityOrigin::native, {}, {}}};
    alternatives.video = {{"v1", std::move(clips), {}}};
    return alternatives;
}

QVXPoolClip midiPoolClip(std::string id) {
    QVXMIDIClip midi;
    midi.sourceID = "m1";
    midi.lengthTick = 960;
    return QVXPoolClip(std::move(id), "Riff", QVXNestedClip(), midi);
}

TEST(QVXSessionRules, TrackIdentitiesAndFolders) {
    expectValidateResults({
        {"valid session", [](QVXSession&) {}, std::nullopt},
        {"empty track id", [](QVXSession& s) { s.tracks[1].id = ""; },
         invalid("$.session.tracks[1].id", "must be nonempty")},
        // Broken group and bus as well: the first phase still reports first.
        {"repeated track id before later problems",
         [](QVXSession& s) {
             s.tracks[1].id = "t1";
             s.groups[0].id = "";
             s.buses[1].id = 1;
         },
         invalid("$.session.tracks[1].id", "must identify a unique track owner")},
        {"canonically equivalent track ids repeat",
         [](QVXSession& s) {
             s.tracks[0].id = "caf\xC3\xA9";
             s.tracks[1].id = "cafe\xCC\x81";
         },
         invalid("$.session.tracks[1].id", "must identify a unique track owner")},
        {"child names no track", [](QVXSession& s) { s.tracks[1].childTrackIDs = {"nope"}; },
         invalid("$.session.tracks[1].childTrackIDs[0]",
                 "must reference a distinct existing track owner")},
        {"folder cycle",
         [](QVXSession& s) {
             s.tracks[0].childTrackIDs = {"t2"};
             s.tracks[1].childTrackIDs = {"t1"};
         },
         invalid("$.session.tracks[1].childTrackIDs[0]", "must not create a folder cycle")},
    });
}

TEST(QVXSessionRules, VideoClipOwnersAndDiagnostics) {
    expectValidateResults({
        {"video clip on a known track with a pool file",
         [](QVXSession& s) {
             s.poolFiles.push_back(poolFile("video-1"));
             s.videoClips = {videoClip("t2", "video-1")};
         },
         std::nullopt},
        {"video clip on an unknown track",
         [](QVXSession& s) {
             s.videoClips = {videoClip("t1", "pool-1"), videoClip("t9", "pool-1")};
         },
         invalid("$.session.videoClips[1].trackID", "does not resolve to a session track owner")},
        {"alternative video clip of another track",
         [](QVXSession& s) {
             s.tracks[0].alternatives =
                 alternativesWithVideo({videoClip("t1", "pool-1"), videoClip("t2", "pool-1")});
         },
         invalid("$.session.tracks[0].alternatives.video[0].clips[1].trackID",
                 "does not match its containing track owner")},
        {"diagnostic names an unknown track",
         [](QVXSession& s) {
             s.sourceInsertReadDiagnostics.resize(2);
             s.sourceInsertReadDiagnostics[1].trackID = "t9";
         },
         invalid("$.session.sourceInsertReadDiagnostics[1].trackID",
                 "does not resolve to a session track owner")},
        {"diagnostic names a known track",
         [](QVXSession& s) {
             s.sourceInsertReadDiagnostics.resize(1);
             s.sourceInsertReadDiagnostics[0].trackID = "t2";
         },
         std::nullopt},
    });

    QVXSession noTracks;
    noTracks.sourceInsertReadDiagnostics.resize(1);
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(noTracks); }), std::nullopt);
    noTracks.sourceInsertReadDiagnostics[0].trackID = "t1";
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(noTracks); }),
              invalid("$.session.sourceInsertReadDiagnostics[0].trackID",
                      "does not resolve to a session track owner"));
}

TEST(QVXSessionRules, Groups) {
    const auto secondGroup = [](QVXSession& s) {
        QVXGroup group("Music", {"t2"}, false, true);
        group.members = {QVXGroupMembership("t2")};
        s.groups.push_back(group);
    };
    expectValidateResults({
        {"empty group id", [](QVXSession& s) { s.groups[0].id = ""; },
         invalid("$.session.groups[0].id", "empty or duplicate group identity")},
        {"blank group id is not trimmed", [](QVXSession& s) { s.groups[0].id = " "; },
         std::nullopt},
        {"groups without ids",
         [&](QVXSession& s) {
             s.groups[0].id.reset();
             secondGroup(s);
         },
         std::nullopt},
        {"repeated group id",
         [&](QVXSession& s) {
             secondGroup(s);
             s.groups[1].id = "g1";
         },
         invalid("$.session.groups[1].id", "empty or duplicate group identity")},
        {"member names no track",
         [](QVXSession& s) { s.groups[0].members.push_back(QVXGroupMembership("t9")); },
         invalid("$.session.groups[0].members[1].trackID",
                 "missing or repeated group member identity")},
        {"member listed twice",
         [](QVXSession& s) {
             s.groups[0].members = {QVXGroupMembership("t1"), QVXGroupMembership("t2"),
                                    QVXGroupMembership("t1")};
         },
         invalid("$.session.groups[0].members[2].trackID",
                 "missing or repeated group member identity")},
        {"a track in two groups",
         [&](QVXSession& s) {
             secondGroup(s);
             s.groups[1].members.push_back(QVXGroupMembership("t1"));
         },
         std::nullopt},
        {"unknown VCA track", [](QVXSession& s) { s.groups[0].vcaTrackID = "t9"; },
         invalid("$.session.groups[0].vcaTrackID", "missing VCA track identity")},
        {"known VCA track", [](QVXSession& s) { s.groups[0].vcaTrackID = "t2"; }, std::nullopt},
        {"slot ordinals at the bounds",
         [](QVXSession& s) {
             s.groups[0].slotControls[QVXGroupSlotControl::sendLevel] = {0, 63};
         },
         std::nullopt},
        {"slot ordinal 64",
         [](QVXSession& s) { s.groups[0].slotControls[QVXGroupSlotControl::sendLevel] = {64}; },
         invalid("$.session.groups[0].slotControls.sendLevel",
                 "group slot ordinal outside 0...63")},
        {"slot ordinal -1",
         [](QVXSession& s) {
             s.groups[0].slotControls[QVXGroupSlotControl::insertBypass] = {-1, 3};
         },
         invalid("$.session.groups[0].slotControls.insertBypass",
                 "group slot ordinal outside 0...63")},
        {"global slot ordinal 64",
         [](QVXSession& s) {
             s.groupGlobals = QVXGroupGlobals({}, {{QVXGroupSlotControl::sendMute, {1, 64}}});
         },
         invalid("$.session.groupGlobals.slotControls.sendMute",
                 "group slot ordinal outside 0...63")},
    });
}

TEST(QVXSessionRules, ProjectTimebaseAndPoolFiles) {
    expectValidateResults({
        {"project timebase time",
         [](QVXSession& s) { s.projectTimebaseMode = QVXTimebaseMode::time; }, std::nullopt},
        {"project timebase inherit",
         [](QVXSession& s) { s.projectTimebaseMode = QVXTimebaseMode::inherit; },
         invalid("$.session.projectTimebaseMode", "inherit is not valid at session scope")},
        {"blank pool file id", [](QVXSession& s) { s.poolFiles.push_back(poolFile("  ")); },
         invalid("$.session.poolFiles[1].id", "must not be empty")},
        {"pool file id of a no-break space and a newline",
         [](QVXSession& s) { s.poolFiles.push_back(poolFile("\xC2\xA0\n")); },
         invalid("$.session.poolFiles[1].id", "must not be empty")},
        {"repeated pool file id", [](QVXSession& s) { s.poolFiles.push_back(poolFile("pool-1")); },
         invalid("$.session.poolFiles[1].id", "must be unique within session.poolFiles")},
        {"ids differing by a trailing blank",
         [](QVXSession& s) { s.poolFiles.push_back(poolFile("pool-1 ")); }, std::nullopt},
        {"pool files without id",
         [](QVXSession& s) {
             s.poolFiles.push_back(poolFile(std::nullopt));
             s.poolFiles.push_back(poolFile(std::nullopt));
         },
         std::nullopt},
    });
}

TEST(QVXSessionRules, VideoClipPoolReferences) {
    expectValidateResults({
        {"missing sourcePoolID",
         [](QVXSession& s) { s.videoClips = {videoClip("t1", std::nullopt)}; },
         missing("$.session.videoClips[0].sourcePoolID")},
        {"blank sourcePoolID", [](QVXSession& s) { s.videoClips = {videoClip("t1", " \t")}; },
         invalid("$.session.videoClips[0].sourcePoolID", "must not be empty")},
        {"unknown sourcePoolID", [](QVXSession& s) { s.videoClips = {videoClip("t1", "video-9")}; },
         invalid("$.session.videoClips[0].sourcePoolID", "does not resolve to session.poolFiles")},
        {"sourcePoolID with a blank the pool id lacks",
         [](QVXSession& s) { s.videoClips = {videoClip("t1", " pool-1")}; },
         invalid("$.session.videoClips[0].sourcePoolID", "does not resolve to session.poolFiles")},
    });
}

TEST(QVXSessionRules, PoolClips) {
    expectValidateResults({
        {"audio and MIDI pool clips",
         [](QVXSession& s) {
             QVXNestedClip clip;
             clip.sourcePoolID = "pool-1";
             clip.end = 10;
             s.poolClips = {QVXPoolClip("a", "Audio", clip), midiPoolClip("b")};
         },
         std::nullopt},
        {"empty pool clip id", [](QVXSession& s) { s.poolClips = {midiPoolClip("")}; },
         invalid("$.session.poolClips[0].id",
                 "must be non-empty and unique within session.poolClips")},
        {"repeated pool clip id",
         [](QVXSession& s) {
             s.poolClips = {midiPoolClip("a"), midiPoolClip("a")};
         },
         invalid("$.session.poolClips[1].id",
                 "must be non-empty and unique within session.poolClips")},
        {"MIDI pool clip with a source file",
         [](QVXSession& s) {
             s.poolClips = {midiPoolClip("a")};
             s.poolClips[0].clip.sourceFile = "Riff.wav";
         },
         invalid("$.session.poolClips[0].clip",
                 "MIDI pool clips must not carry audio source references or takes")},
        {"MIDI pool clip with takes",
         [](QVXSession& s) {
             s.poolClips = {midiPoolClip("a")};
             s.poolClips[0].clip.alternatives = QVXClipAlternatives{};
         },
         invalid("$.session.poolClips[0].clip",
                 "MIDI pool clips must not carry audio source references or takes")},
        {"audio pool clip on an unknown pool file",
         [](QVXSession& s) {
             QVXNestedClip clip;
             clip.sourcePoolID = "pool-9";
             s.poolClips = {QVXPoolClip("a", "Audio", clip)};
         },
         invalid("$.session.poolClips[0].clip.sourcePoolID",
                 "does not resolve to session.poolFiles")},
    });
}

// Each row breaks two rules of different phases (or of one group) in one session; the
// earlier one is reported.
TEST(QVXSessionRules, PhaseOrder) {
    const auto repeatGroup = [](QVXSession& s) {
        QVXGroup group("Music", {"t2"}, false, true);
        group.id = "g1";
        group.members = {QVXGroupMembership("t2")};
        s.groups.push_back(group);
    };
    const auto unknownVideoOwner = [](QVXSession& s) {
        s.videoClips = {videoClip("t9", "pool-1")};
    };
    const auto unknownDiagnosticOwner = [](QVXSession& s) {
        s.sourceInsertReadDiagnostics.resize(1);
        s.sourceInsertReadDiagnostics[0].trackID = "t9";
    };
    const auto inheritTimebase = [](QVXSession& s) {
        s.projectTimebaseMode = QVXTimebaseMode::inherit;
    };
    const auto blankPoolID = [](QVXSession& s) { s.poolFiles.push_back(poolFile("  ")); };
    const auto repeatedPoolID = [](QVXSession& s) { s.poolFiles.push_back(poolFile("pool-1")); };
    const auto unknownVideoPool = [](QVXSession& s) {
        s.videoClips = {videoClip("t1", "video-9")};
    };
    const auto emptyPoolClipID = [](QVXSession& s) { s.poolClips = {midiPoolClip("")}; };
    const auto unknownClipPool = [](QVXSession& s) {
        s.tracks[0].clips[0].sourcePoolID = "pool-9";
    };
    const auto unknownMember = [](QVXSession& s) {
        s.groups[0].members.push_back(QVXGroupMembership("t9"));
    };
    const auto unknownVCA = [](QVXSession& s) { s.groups[0].vcaTrackID = "t9"; };
    const auto slotOutOfRange = [](QVXSession& s) {
        s.groups[0].slotControls[QVXGroupSlotControl::sendLevel] = {64};
    };
    const auto globalSlotOutOfRange = [](QVXSession& s) {
        s.groupGlobals = QVXGroupGlobals({}, {{QVXGroupSlotControl::sendMute, {64}}});
    };
    using Mutation = std::function<void(QVXSession&)>;
    const auto both = [](std::vector<Mutation> mutations) {
        return [mutations](QVXSession& s) {
            for (const auto& mutate : mutations)
                mutate(s);
        };
    };
    const auto v1 =
        invalid("$.session.videoClips[0].trackID", "does not resolve to a session track owner");
    const auto g1 = invalid("$.session.groups[1].id", "empty or duplicate group identity");
    expectValidateResults({
        {"V1 before G1", both({repeatGroup, unknownVideoOwner}), v1},
        {"D1 before G1", both({repeatGroup, unknownDiagnosticOwner}),
         invalid("$.session.sourceInsertReadDiagnostics[0].trackID",
                 "does not resolve to a session track owner")},
        {"G1 before T1", both({inheritTimebase, repeatGroup}), g1},
        {"T1 before P1", both({blankPoolID, inheritTimebase}),
         invalid("$.session.projectTimebaseMode", "inherit is not valid at session scope")},
        {"P2 before V5", both({unknownVideoPool, repeatedPoolID}),
         invalid("$.session.poolFiles[1].id", "must be unique within session.poolFiles")},
        {"V5 before C1", both({emptyPoolClipID, unknownVideoPool}),
         invalid("$.session.videoClips[0].sourcePoolID", "does not resolve to session.poolFiles")},
        {"C1 before the clip rules of the tracks", both({unknownClipPool, emptyPoolClipID}),
         invalid("$.session.poolClips[0].id",
                 "must be non-empty and unique within session.poolClips")},
        {"G2 before G3 and G4", both({slotOutOfRange, unknownVCA, unknownMember}),
         invalid("$.session.groups[0].members[1].trackID",
                 "missing or repeated group member identity")},
        {"G3 before G4", both({slotOutOfRange, unknownVCA}),
         invalid("$.session.groups[0].vcaTrackID", "missing VCA track identity")},
        {"a later group's G1 before G5", both({globalSlotOutOfRange, repeatGroup}), g1},
        {"a video clip cannot point at a pool file without id",
         [](QVXSession& s) {
             s.poolFiles.push_back(poolFile(std::nullopt));
             s.videoClips = {videoClip("t1", "Video/Picture.mov")};
         },
         invalid("$.session.videoClips[0].sourcePoolID", "does not resolve to session.poolFiles")},
    });
}

TEST(QVXSessionRules, EmptySessionPasses) {
    EXPECT_EQ(problemOf([] { QVXModelValidation::validate(QVXSession()); }), std::nullopt);
}

// Identity tests are table lookups: a session with 100000 pool files, clips and plug-in
// input sends into one track, and a group of 20000 member tracks, validates quickly.
TEST(QVXSessionRules, LargeSessionStaysLinear) {
    constexpr std::size_t count = 100000;
    QVXSession session = validSession();
    QVXTrack& dialog = session.tracks[0];
    session.poolFiles.reserve(count);
    dialog.clips.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = "file-" + std::to_string(i);
        session.poolFiles.push_back(poolFile(id));
        QVXNestedClip clip;
        clip.sourcePoolID = id;
        clip.end = 10;
        dialog.clips.push_back(std::move(clip));
    }
    QVXInsert keyed(1);
    keyed.sourceInstanceID = "keyed";
    session.tracks[1].inserts = {keyed};
    QVXSend send("");
    send.destinationPluginInput = QVXPluginInputEndpoint{"t2", "keyed", 1, 1};
    dialog.sends = std::vector<QVXSend>(count, send);
    session.groups[0].members.clear();
    for (std::size_t i = 0; i < count / 5; ++i) {
        session.tracks.push_back(QVXTrack("m" + std::to_string(i), "Member"));
        session.groups[0].members.push_back(QVXGroupMembership("m" + std::to_string(i)));
    }
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(session); }), std::nullopt);
}

TEST(QVXSessionRules, SharedPredicates) {
    struct OrdinalCase {
        std::set<std::int64_t> ordinals;
        bool inRange;
    };
    for (const OrdinalCase& row : std::vector<OrdinalCase>{
             {{}, true}, {{0, 63}, true}, {{64}, false}, {{-1}, false}, {{5, INT64_MIN}, false}}) {
        EXPECT_EQ(QVXModelValidation::areGroupSlotOrdinalsInRange(row.ordinals), row.inRange);
    }

    struct TextCase {
        std::string text;
        bool nonPrintable;
    };
    for (const TextCase& row : std::vector<TextCase>{{"", false},
                                                     {" Abc~", false},
                                                     {"tab\t", true},
                                                     {"del\x7F", true},
                                                     {"caf\xC3\xA9", true}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QVXModelValidation::containsNonPrintableASCII(row.text), row.nonPrintable);
    }
}

}  // namespace
}  // namespace mavrelund
