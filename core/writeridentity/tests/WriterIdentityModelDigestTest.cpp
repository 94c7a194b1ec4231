#include "core/writeridentity/WriterIdentityModelFields.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace mavrelund {
namespace {

template <class T>
Sha256Digest digestOf(const T& value, const WriterIdentityLabelSet& omit = {}) {
    Sha256 state;
    writerIdentityDigestValue(value, state, omit);
    return state.finish();
}

TEST(WriterIdentityModelDigestTest, WholeSessionDigestsDeterministically) {
    QVXSession session;
    QVXTrack track("t1", "Vox");
    QVXNestedClip clip;
    clip.sourcePoolID = "pool";
    clip.fades.push_back(QVXFade{});
    track.clips = {clip};
    track.sends.push_back(QVXSend("Bus"));
    session.tracks = {track};
    session.groups.push_back(QVXGroup("G", {"Vox"}, true, true));
    EXPECT_EQ(digestOf(session), digestOf(QVXSession(session)));
    EXPECT_NE(digestOf(session), digestOf(QVXSession{}));
}

struct MutationCase {
    std::string name;
    std::function<void(QVXSession&)> mutate;
    bool changesDigest;
};

TEST(WriterIdentityModelDigestTest, ExcludedFieldsDoNotReachTheDigest) {
    const std::vector<MutationCase> cases = {
        {"session sample rate", [](QVXSession& s) { s.sampleRate = 44100; }, true},
        {"session tempo map enabled", [](QVXSession& s) { s.tempoMapEnabled = true; }, false},
        {"session manual tempo", [](QVXSession& s) { s.manualTempoBPM = 99.0; }, false},
        {"session default pitch mode present",
         [](QVXSession& s) { s.rppDefaultPitchMode = std::vector<double>{}; }, true},
        {"track name", [](QVXSession& s) { s.tracks[0].name = "Other"; }, true},
        {"track volume static", [](QVXSession& s) { s.tracks[0].volumeStatic = -3.0; }, false},
        {"track inactive automation",
         [](QVXSession& s) { s.tracks[0].inactiveAutomation = QVXInactiveAutomation{}; }, false},
        {"track selection owner", [](QVXSession& s) { s.tracks[0].selectionOwnerID = "x"; }, false},
        {"track volume lane",
         [](QVXSession& s) { s.tracks[0].volume = std::vector<QVXVolumePoint>{}; }, true},
        {"send static level", [](QVXSession& s) { s.tracks[0].sends[0].volumeStatic = -1.0; },
         false},
        {"send mute flag", [](QVXSession& s) { s.tracks[0].sends[0].muted = true; }, true},
        {"clip row ordinal", [](QVXSession& s) { s.tracks[0].clips[0].sourceRowOrdinal = 3; },
         false},
        {"clip start", [](QVXSession& s) { s.tracks[0].clips[0].start = 3; }, true},
        {"clip default play-rate fields",
         [](QVXSession& s) {
             s.tracks[0].clips[0].rppPlayRateFields = std::vector<double>{-1.0, 0.0, 0.0025};
         },
         false},
        {"clip other play-rate fields",
         [](QVXSession& s) {
             s.tracks[0].clips[0].rppPlayRateFields = std::vector<double>{-1.0, 0.0, 0.5};
         },
         true},
        {"fade curvature known",
         [](QVXSession& s) { s.tracks[0].clips[0].fades[0].curvatureIsKnown = true; }, false},
        {"fade duration", [](QVXSession& s) { s.tracks[0].clips[0].fades[0].duration = 9; }, true},
    };
    QVXSession base;
    QVXTrack track("t1", "Vox");
    track.clips.push_back(QVXNestedClip{});
    track.clips[0].fades.push_back(QVXFade{});
    track.sends.push_back(QVXSend("Bus"));
    base.tracks = {track};
    const Sha256Digest baseDigest = digestOf(base);
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession changed = base;
        c.mutate(changed);
        EXPECT_EQ(digestOf(changed) != baseDigest, c.changesDigest);
    }
}

TEST(WriterIdentityModelDigestTest, StaticPanBesideLaneDigestsAsNoStaticPan) {
    QVXTrack beside("t", "T");
    beside.pan = std::vector<QVXPanPoint>{{0, 10, 0}, {100, 20, 0}};
    beside.panStaticL = 15;
    beside.panStaticR = -15;
    beside.panStaticBesideLane = true;
    QVXTrack plain = beside;
    plain.panStaticL.reset();
    plain.panStaticR.reset();
    plain.panStaticBesideLane = false;
    EXPECT_EQ(digestOf(beside), digestOf(plain));
    EXPECT_EQ(identityNormalized(beside), plain);

    QVXTrack owned = beside;
    owned.panStaticBesideLane = false;
    EXPECT_NE(digestOf(owned), digestOf(plain));
    EXPECT_EQ(identityNormalized(owned), owned);
}

TEST(WriterIdentityModelDigestTest, ConditionalExclusionsTable) {
    QVXMIDINote muted;
    muted.muted = true;
    QVXFade curved;
    curved.crossfadeCurves = QVXCrossfadeCurves{};
    QVXNestedClip playRate;
    playRate.rppPlayRateFields = std::vector<double>{-1.0, 0.0, 0.0025};
    QVXNestedClip otherRate;
    otherRate.rppPlayRateFields = std::vector<double>{-1.0, 0.0};
    QVXSurroundPan surround;
    struct Case {
        std::string name;
        WriterIdentityLabelSet excluded;
        std::string label;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"note not muted", identityExcludedModelFields(QVXMIDINote{}), "muted", true},
        {"note muted", identityExcludedModelFields(muted), "muted", false},
        {"fade without curves", identityExcludedModelFields(QVXFade{}), "crossfadeCurves", true},
        {"fade with curves", identityExcludedModelFields(curved), "crossfadeCurves", false},
        {"fade rpp family", identityExcludedModelFields(curved), "rppFamily", true},
        {"clip default play rate", identityExcludedModelFields(playRate), "rppPlayRateFields",
         true},
        {"clip other play rate", identityExcludedModelFields(otherRate), "rppPlayRateFields",
         false},
        {"clip absent play rate", identityExcludedModelFields(QVXNestedClip{}), "rppPlayRateFields",
         true},
        {"surround without controls", identityExcludedModelFields(surround), "automationControls",
         true},
        {"session pitch mode absent", identityExcludedModelFields(QVXSession{}),
         "rppDefaultPitchMode", true},
        {"options unused pool items", identityExcludedModelFields(TrackDataOptions{}),
         "unusedPoolItems", true},
        {"pool file retained name", identityExcludedModelFields(QVXPoolFile{}), "retainedName",
         true},
        {"type without a table", identityExcludedModelFields(QVXPanPoint{}), "pos", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.excluded.contains(c.label), c.expected);
    }
    EXPECT_TRUE(identityExcludedModelFields(QVXPanPoint{}).empty());
    EXPECT_NE(digestOf(muted), digestOf(QVXMIDINote{}));
}

TEST(WriterIdentityModelDigestTest, WriterInputTupleDigests) {
    // The shape of a writer's whole input: session, options and adapter values.
    using Input = std::tuple<QVXSession, ConversionOptions, std::set<std::string>,
                             std::optional<std::pair<std::int64_t, std::int64_t>>,
                             std::optional<double>, std::map<std::string, std::filesystem::path>>;
    Input input{QVXSession{},
                ConversionOptions(VolumeMode::direct(), true, false, false, TrackDataOptions{},
                                  "Audio", "Video"),
                {"Dx", "Fx"},
                std::nullopt,
                std::nullopt,
                {{"a", "/m/a.wav"}}};
    Input changed = input;
    std::get<1>(changed).trackData.unusedPoolItems =
        !std::get<1>(changed).trackData.unusedPoolItems;
    EXPECT_EQ(digestOf(input), digestOf(changed));
    std::get<4>(changed) = 1.5;
    EXPECT_NE(digestOf(input), digestOf(changed));

    QVXTargetDiagnostic diagnostic;
    diagnostic.id = "x";
    QVXTargetDiagnostic presented = diagnostic;
    presented.presentation = UserMessage{};
    EXPECT_EQ(digestOf(diagnostic), digestOf(presented));
}

TEST(WriterIdentityModelDigestTest, EnumerationsWithPayloadsReflectAsTheirCase) {
    const auto sha = [](std::string_view text) { return Sha256::digest(text); };
    struct Case {
        std::string name;
        Sha256Digest digest;
        Sha256Digest expected;
    };
    const std::vector<Case> cases = {
        {"plain track kind", digestOf(QVXTrackKind(QVXTrackKind::Case::routingFolder)),
         sha("=routingFolder;")},
        {"unknown track kind", digestOf(QVXTrackKind::unknown("Odd")), sha("(1:unknown==Odd;")},
        {"session pan law depth", digestOf(QVXSessionPanLaw::depthDB(-3.0)),
         sha("(1:depthDB==-3.0;")},
        {"session pan law equal power", digestOf(QVXSessionPanLaw::equalPower()),
         sha("=equalPower;")},
        {"track pan law inherit", digestOf(QVXTrackPanLaw::inherit()), sha("=inherit;")},
        {"single playback", digestOf(QVXAlternativePlayback::single(2)),
         sha("(1:single=(1:activeIndex==2;")},
        {"lane set playback", digestOf(QVXAlternativePlayback::laneSet({"a"})),
         sha("(1:laneSet=(1:playingIDs=(1:_==a;")},
        {"empty lane set", digestOf(QVXAlternativePlayback::laneSet({})),
         sha("(1:laneSet=(1:playingIDs==[];")},
        {"file path", digestOf(std::filesystem::path("/media/a.wav")), sha("=/media/a.wav;")},
        {"direct volume", digestOf(VolumeMode::direct()), sha("=direct;")},
        {"normalized volume", digestOf(VolumeMode::normalized(-1.0)),
         sha("(1:normalized=(1:ceilingDB==-1.0;")},
        {"severity", digestOf(QVXTargetDiagnostic::Severity::warning), sha("=warning;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.digest, c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
