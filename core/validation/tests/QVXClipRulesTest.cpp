#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;
using testing::missing;
using testing::problemOf;

QVXNestedClip clipOn(std::optional<std::string> poolID) {
    QVXNestedClip clip;
    clip.sourcePoolID = std::move(poolID);
    clip.end = 100;
    return clip;
}

QVXTake take(std::string id, QVXNestedClip clip = clipOn("pool-1")) {
    QVXTake result;
    result.id = std::move(id);
    result.clip = std::move(clip);
    return result;
}

QVXClipAlternatives takes(std::vector<QVXTake> list, std::int64_t active = 0) {
    return {std::move(list), active};
}

QVXAlternativeIdentity identity(std::string id) {
    return {std::move(id), "Take", QVXIdentityOrigin::native, {}, {}};
}

// Two declared identities "a" and "b", one audio payload of "a" and "b" playing.
QVXTrackAlternatives trackAlternatives() {
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a"), identity("b")};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.audio = {{"a", {clipOn("pool-1")}, {}}};
    return alternatives;
}

QVXVideoClip videoOnT1(std::optional<std::string> poolID) {
    QVXVideoClip clip;
    clip.trackID = "t1";
    clip.sourcePoolID = std::move(poolID);
    return clip;
}

QVXNestedClip& firstClip(QVXSession& s) {
    return s.tracks[0].clips[0];
}

TEST(QVXClipRules, ClipSourcesAndTakes) {
    expectValidateResults({
        {"clip without sourcePoolID", [](QVXSession& s) { firstClip(s).sourcePoolID.reset(); },
         std::nullopt},
        {"blank sourcePoolID", [](QVXSession& s) { firstClip(s).sourcePoolID = " \n"; },
         invalid("$.session.tracks[0].clips[0].sourcePoolID", "must not be empty")},
        {"sourcePoolID with a leading blank",
         [](QVXSession& s) { firstClip(s).sourcePoolID = " pool-1"; },
         invalid("$.session.tracks[0].clips[0].sourcePoolID",
                 "does not resolve to session.poolFiles")},
        {"decomposed form of a composed pool id",
         [](QVXSession& s) {
             s.poolFiles[0].id = "caf\xC3\xA9";
             firstClip(s).sourcePoolID = "cafe\xCC\x81";
         },
         std::nullopt},
        {"playlist clip on an unknown pool file",
         [](QVXSession& s) {
             s.tracks[1].playlists = {{"Alt", {clipOn("pool-1"), clipOn("pool-9")}, {}}};
         },
         invalid("$.session.tracks[1].playlists[0].clips[1].sourcePoolID",
                 "does not resolve to session.poolFiles")},
        {"exact gain breakpoints are checked first",
         [](QVXSession& s) {
             firstClip(s).sourcePoolID = "pool-9";
             firstClip(s).exactGainBreakpoints = std::vector<QVXExactGainBreakpoint>{{0.5, 0, 0}};
         },
         invalid("$.session.tracks[0].clips[0].exactGainBreakpoints",
                 "requires matching integer compatibility points")},
        {"takes with an empty id once",
         [](QVXSession& s) {
             firstClip(s).alternatives = takes({take(""), take("x")}, 1);
         },
         std::nullopt},
        {"two takes with an empty id",
         [](QVXSession& s) {
             firstClip(s).alternatives = takes({take(""), take("")});
         },
         invalid("$.session.tracks[0].clips[0].alternatives.takes[1].id",
                 "qvx.take.dup_id: duplicate take id ''")},
        {"repeated take id",
         [](QVXSession& s) {
             firstClip(s).alternatives = takes({take("x"), take("y"), take("x")});
         },
         invalid("$.session.tracks[0].clips[0].alternatives.takes[2].id",
                 "qvx.take.dup_id: duplicate take id 'x'")},
        {"take clip with takes of its own fails before the index",
         [](QVXSession& s) {
             QVXNestedClip nested = clipOn("pool-1");
             nested.alternatives = takes({});
             firstClip(s).alternatives = takes({take("x", nested)});
         },
         invalid("$.session.tracks[0].clips[0].alternatives.takes[0].clip.alternatives",
                 "qvx.take.flattened: clip-take graph nested inside a take")},
        {"take clip on an unknown pool file",
         [](QVXSession& s) { firstClip(s).alternatives = takes({take("x", clipOn("pool-9"))}); },
         invalid("$.session.tracks[0].clips[0].alternatives.takes[0].clip.sourcePoolID",
                 "does not resolve to session.poolFiles")},
        {"no takes with index 0", [](QVXSession& s) { firstClip(s).alternatives = takes({}); },
         invalid("$.session.tracks[0].clips[0].alternatives.activeTakeIndex",
                 "qvx.take.out_of_range: active take index 0 outside 0 takes")},
        {"active take past the end",
         [](QVXSession& s) {
             firstClip(s).alternatives = takes({take("x"), take("y")}, 2);
         },
         invalid("$.session.tracks[0].clips[0].alternatives.activeTakeIndex",
                 "qvx.take.out_of_range: active take index 2 outside 2 takes")},
        {"negative active take",
         [](QVXSession& s) { firstClip(s).alternatives = takes({take("x")}, -1); },
         invalid("$.session.tracks[0].clips[0].alternatives.activeTakeIndex",
                 "qvx.take.out_of_range: active take index -1 outside 1 takes")},
    });
}

TEST(QVXClipRules, TrackAlternatives) {
    expectValidateResults({
        {"declared payloads and playback",
         [](QVXSession& s) { s.tracks[0].alternatives = trackAlternatives(); }, std::nullopt},
        {"payload naming an identity declared after it",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->audio[0].identityID = "b";
         },
         std::nullopt},
        {"repeated identity before a broken payload",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->identities.push_back(identity("a"));
             s.tracks[0].alternatives->audio[0].identityID = "zz";
         },
         invalid("$.session.tracks[0].alternatives.identities[2].id",
                 "qvx.alt.duplicate_id: duplicate alternative id 'a' in track 'Dialog'")},
        {"audio payload of an unknown identity",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->audio.push_back({"zz", {}, {}});
         },
         invalid("$.session.tracks[0].alternatives.audio[1].identityID",
                 "qvx.alt.dangling_payload: payload references unknown identity id 'zz'")},
        {"audio payload clip on an unknown pool file",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->audio[0].clips.push_back(clipOn("pool-9"));
         },
         invalid("$.session.tracks[0].alternatives.audio[0].clips[1].sourcePoolID",
                 "does not resolve to session.poolFiles")},
        {"MIDI payload of an unknown identity",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->midi = {{"zz", {}, {}}};
         },
         invalid("$.session.tracks[0].alternatives.midi[0].identityID",
                 "qvx.alt.dangling_payload: payload references unknown identity id 'zz'")},
        {"video payload of an unknown identity",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->video = {{"a", {}, {}}, {"zz", {}, {}}};
         },
         invalid("$.session.tracks[0].alternatives.video[1].identityID",
                 "qvx.alt.dangling_payload: payload references unknown identity id 'zz'")},
        {"empty lane set",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->playback = QVXAlternativePlayback::laneSet({});
         },
         std::nullopt},
        {"lane set with an unknown id",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->playback = QVXAlternativePlayback::laneSet({"a", "q"});
         },
         invalid("$.session.tracks[0].alternatives.playback.laneSet",
                 "qvx.alt.laneset_unknown_id: playing id 'q' not in registry")},
        {"single without identities",
         [](QVXSession& s) { s.tracks[0].alternatives = QVXTrackAlternatives{}; },
         invalid("$.session.tracks[0].alternatives.playback.single",
                 "qvx.alt.active_out_of_range: active index 0 outside registry of 0")},
        {"single past the identities",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->playback = QVXAlternativePlayback::single(2);
         },
         invalid("$.session.tracks[0].alternatives.playback.single",
                 "qvx.alt.active_out_of_range: active index 2 outside registry of 2")},
    });
}

TEST(QVXClipRules, AlternativeVideoPoolReferences) {
    expectValidateResults({
        {"alternative video clip on a pool file",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->video = {{"a", {videoOnT1("pool-1")}, {}}};
         },
         std::nullopt},
        // Also a broken pool clip and track clip: this phase runs before both.
        {"alternative video clip without sourcePoolID",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->video = {{"a", {videoOnT1("pool-1"), videoOnT1({})}, {}}};
             s.poolClips = {QVXPoolClip("", "Bad", QVXNestedClip())};
             firstClip(s).sourcePoolID = "pool-9";
         },
         missing("$.session.tracks[0].alternatives.video[0].clips[1].sourcePoolID")},
        {"alternative video clip with a blank sourcePoolID",
         [](QVXSession& s) {
             s.tracks[0].alternatives = trackAlternatives();
             s.tracks[0].alternatives->video = {{"a", {videoOnT1(" ")}, {}}};
         },
         invalid("$.session.tracks[0].alternatives.video[0].clips[0].sourcePoolID",
                 "does not resolve to session.poolFiles")},
    });
}

TEST(QVXClipRules, PayloadIdentityOnItsOwn) {
    const std::unordered_set<TextKey> declared = {TextKey("a")};
    EXPECT_EQ(problemOf([&] {
                  QVXModelValidation::validatePayloadIdentity("a", "audio", 3, declared, "$.x");
              }),
              std::nullopt);
    EXPECT_EQ(problemOf([&] {
                  QVXModelValidation::validatePayloadIdentity("b", "midi", 3, declared, "$.x");
              }),
              invalid("$.x.midi[3].identityID",
                      "qvx.alt.dangling_payload: payload references unknown identity id 'b'"));
}

}  // namespace
}  // namespace mavrelund
