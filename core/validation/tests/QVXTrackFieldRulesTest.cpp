#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using testing::invalid;
using testing::problemOf;
using testing::ValidationProblem;
using Kind = QVXAutomationLaneKind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string T = "$.session.tracks[1]";

QVXFlatPanSourceState overflowingKnots() {
    return {QVXFlatPanSourceState::Law::saturateRaw, std::vector<QVXFlatPanCurvePoint>{{0, 150, 0}},
            std::nullopt, std::nullopt};
}

// A track that sets every field the track rules read, each to a value that passes: a bus
// send with its own automation and a side-chain send with a panner.
QVXTrack fullTrack() {
    QVXTrack track("t2", "Lead");
    track.setKindName("audio");
    track.stretchAlgorithm = QVXStretchAlgorithm{QVXStretchAlgorithm::Character::rhythmic, {}};
    track.ownedBusId = 3;
    track.output = "Main";
    track.outputBusId = 1;
    track.input = "In 1";
    track.inputBusId = 2;
    track.panLaw = QVXTrackPanLaw::depthDB(-3.0);
    track.volume = std::vector<QVXVolumePoint>{{0, -6.0, 0}, {100, -kInf, 0}};
    track.volumeStatic = -kInf;
    track.mute = std::vector<QVXMutePoint>{{0, true}};
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 127.0}, {10, -1.0}};
    track.midiVolumeStatic = QVXMIDIVolumeStatic{100.0, 0.5};
    track.midiChannel = 16;
    track.midiLinkChannel = -1;
    track.pan = std::vector<QVXPanPoint>{{0, -100, 0}};
    track.panR = std::vector<QVXPanPoint>{{0, 100, 0}};
    track.panStaticL = -100;
    track.panStaticR = 100;
    track.inactiveAutomation =
        QVXInactiveAutomation{{Kind::volume, Kind::mute, Kind::midiVolume, Kind::pan, Kind::panR}};
    track.inserts = {QVXInsert(0), QVXInsert(15)};
    QVXNestedClip clip;
    clip.end = 100;
    track.clips = {clip};
    track.playlists = {QVXPlaylist{"Take 1", {clip, clip}, std::nullopt}};
    track.activePlaylistIndex = 0;

    QVXSend busSend("FX");
    busSend.slot = 9;
    busSend.destinationBusId = 2;
    busSend.volume = std::vector<QVXVolumePoint>{{0, -kInf, 0}};
    busSend.volumeStatic = -10.0;
    busSend.panStaticL = -100;
    busSend.panStaticR = 100;
    busSend.pan = std::vector<QVXPanPoint>{{0, 100, 0}};
    busSend.panR = std::vector<QVXPanPoint>{};
    busSend.panSourceState = overflowingKnots();
    busSend.inactiveAutomation = QVXInactiveAutomation{{Kind::volume, Kind::pan}};
    QVXSend sideChain("");
    sideChain.slot = 0;
    sideChain.destinationPluginInput = QVXPluginInputEndpoint{"t1", "comp-1", 2, 1};
    QVXSurroundPan sendPanner;
    sendPanner.frontPan = std::vector<QVXSurroundPan::LanePoint>{{0, 50, 0}};
    sideChain.surround = sendPanner;
    track.sends = {busSend, sideChain};

    QVXSurroundPan panner;
    panner.sourceFXSlot = 5;
    track.surroundPan = {panner};
    return track;
}

struct Case {
    const char* name;
    std::function<void(QVXTrack&)> mutate;
    std::optional<ValidationProblem> expected;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = fullTrack();
        c.mutate(track);
        EXPECT_EQ(problemOf([&] { QVXModelValidation::validateTrackFields(track, T); }),
                  c.expected);
    }
}

TEST(QVXTrackFieldRules, TrackRules) {
    runCases({
        {"a fully described track passes", [](QVXTrack&) {}, std::nullopt},
        {"a new track passes", [](QVXTrack& t) { t = QVXTrack("t2", "Lead"); }, std::nullopt},
        {"panner on an insert's slot", [](QVXTrack& t) { t.surroundPan[0].sourceFXSlot = 15; },
         invalid(T + ".surroundPan[0].sourceFXSlot",
                 "FX slot 15 is already owned by another insert or panner")},
        {"stretch setting with a NaN number",
         [](QVXTrack& t) {
             t.stretchAlgorithm->native =
                 QVXStretchAlgorithm::Native{QVXAudioNativeFamily::ptx, "x", {{"rate", kNaN}}, {}};
         },
         invalid(T + ".stretchAlgorithm.native.numbers.rate", "must be finite")},
        {"two main output edges",
         [](QVXTrack& t) {
             QVXOutputEdge edge("Main");
             edge.isMain = true;
             t.outputEdges = {edge, edge};
         },
         invalid(T + ".outputEdges", "at most one output connection may be main")},
        {"main output disconnected without output",
         [](QVXTrack& t) {
             t.mainOutputDisconnected = true;
             t.output.reset();
         },
         std::nullopt},
        {"main output disconnected with an output name",
         [](QVXTrack& t) { t.mainOutputDisconnected = true; },
         invalid(T + ".mainOutputDisconnected", "cannot be true when output is assigned")},
        {"input disconnected with input bus id 0 names the flag first",
         [](QVXTrack& t) {
             t.inputDisconnected = true;
             t.input.reset();
             t.inputBusId = 0;
         },
         invalid(T + ".inputDisconnected", "cannot be true when input is assigned")},
        {"input disconnected without input",
         [](QVXTrack& t) {
             t.inputDisconnected = true;
             t.input.reset();
             t.inputBusId.reset();
         },
         std::nullopt},
        {"owned bus id 0", [](QVXTrack& t) { t.ownedBusId = 0; },
         invalid(T + ".ownedBusId", "must be greater than zero")},
        {"output bus id -3", [](QVXTrack& t) { t.outputBusId = -3; },
         invalid(T + ".outputBusId", "must be greater than zero")},
        {"input bus id 0", [](QVXTrack& t) { t.inputBusId = 0; },
         invalid(T + ".inputBusId", "must be greater than zero")},
        {"infinite pan-law depth", [](QVXTrack& t) { t.panLaw = QVXTrackPanLaw::depthDB(-kInf); },
         invalid(T + ".panLaw.depthDB", "must be finite")},
        {"inherited pan law", [](QVXTrack& t) { t.panLaw = QVXTrackPanLaw::inherit(); },
         std::nullopt},
        {"volume point +inf", [](QVXTrack& t) { (*t.volume)[1].dB = kInf; },
         invalid(T + ".volume[1][1]", "must be finite or the -inf silence sentinel")},
        {"static volume NaN", [](QVXTrack& t) { t.volumeStatic = kNaN; },
         invalid(T + ".volumeStatic", "must be finite or the -inf silence sentinel")},
        {"MIDI volume point 128", [](QVXTrack& t) { (*t.midiVolume)[0].value = 128; },
         invalid(T + ".midiVolume[0][1]", "must be in -1...127")},
        {"MIDI volume point NaN", [](QVXTrack& t) { (*t.midiVolume)[1].value = kNaN; },
         invalid(T + ".midiVolume[1][1]", "must be in -1...127")},
        {"static MIDI volume -2", [](QVXTrack& t) { t.midiVolumeStatic->value = -2; },
         invalid(T + ".midiVolumeStatic.value", "must be in -1...127")},
        {"infinite Steinberg anchor",
         [](QVXTrack& t) { t.midiVolumeStatic->steinbergAnchor = kInf; },
         invalid(T + ".midiVolumeStatic.steinbergAnchor", "must be finite")},
        {"pan point 101", [](QVXTrack& t) { (*t.pan)[0].pan = 101; },
         invalid(T + ".pan[0][1]", "must be in -100...100")},
        {"right pan point -101", [](QVXTrack& t) { (*t.panR)[0].pan = -101; },
         invalid(T + ".panR[0][1]", "must be in -100...100")},
        {"flat knots within the range",
         [](QVXTrack& t) {
             t.surroundPan.clear();
             t.panSourceState = overflowingKnots();
             t.panSourceState->left->front().value = 100;
         },
         invalid(T + ".panSourceState", "requires an overflowing source knot")},
        {"flat knots without a surround panner",
         [](QVXTrack& t) {
             t.surroundPan.clear();
             t.panSourceState = overflowingKnots();
         },
         std::nullopt},
        {"flat knots beside a surround panner",
         [](QVXTrack& t) { t.panSourceState = overflowingKnots(); },
         invalid(T + ".panSourceState", "flat source knots cannot duplicate a surround owner")},
        {"inactive mute lane without points",
         [](QVXTrack& t) { t.mute = std::vector<QVXMutePoint>{}; },
         invalid(T + ".inactiveAutomation.lanes", "inactive mute lane has no canonical points")},
        {"inactive MIDI volume lane absent", [](QVXTrack& t) { t.midiVolume.reset(); },
         invalid(T + ".inactiveAutomation.lanes",
                 "inactive midiVolume lane has no canonical points")},
        {"empty inactive set", [](QVXTrack& t) { t.inactiveAutomation = QVXInactiveAutomation{}; },
         invalid(T + ".inactiveAutomation.lanes", "must not be empty")},
        {"static left pan 101", [](QVXTrack& t) { t.panStaticL = 101; },
         invalid(T + ".panStaticL", "must be in -100...100")},
        {"static right pan -101", [](QVXTrack& t) { t.panStaticR = -101; },
         invalid(T + ".panStaticR", "must be in -100...100")},
        {"MIDI channel 0", [](QVXTrack& t) { t.midiChannel = 0; },
         invalid(T + ".midiChannel", "must be in 1...16")},
        {"MIDI channel 17", [](QVXTrack& t) { t.midiChannel = 17; },
         invalid(T + ".midiChannel", "must be in 1...16")},
        {"MIDI link channel -2", [](QVXTrack& t) { t.midiLinkChannel = -2; },
         invalid(T + ".midiLinkChannel", "must be in -1...16")},
        {"MIDI link channel 16", [](QVXTrack& t) { t.midiLinkChannel = 16; }, std::nullopt},
        {"negative active playlist", [](QVXTrack& t) { t.activePlaylistIndex = -1; },
         invalid(T + ".activePlaylistIndex", "must not be negative")},
        {"insert slot 16", [](QVXTrack& t) { t.inserts[1].slot = 16; },
         invalid(T + ".inserts[1].slot", "must be in 0...15")},
        {"clip ending before its start", [](QVXTrack& t) { t.clips[0].end = -1; },
         invalid(T + ".clips[0].end", "must not precede start")},
        {"playlist clip with a zero play rate",
         [](QVXTrack& t) { t.playlists[0].clips[1].playRate = 0; },
         invalid(T + ".playlists[0].clips[1].playRate", "must be greater than zero")},
        {"NaN surround pan depth", [](QVXTrack& t) { t.surroundPan[0].panDepthDB = kNaN; },
         invalid(T + ".surroundPan[0].panDepthDB", "must be finite")},
        {"clips are checked before sends, sends before panners",
         [](QVXTrack& t) {
             t.surroundPan[0].panDepthDB = kNaN;
             t.sends[1].slot = 10;
             t.playlists[0].clips[0].clipPan = 2;
         },
         invalid(T + ".playlists[0].clips[0].clipPan", "must be in -1...1")},
    });
}

TEST(QVXTrackFieldRules, SendRules) {
    const std::string S0 = T + ".sends[0]";
    const std::string S1 = T + ".sends[1]";
    const auto bus = [](QVXTrack& t) -> QVXSend& { return t.sends[0]; };
    const auto sideChain = [](QVXTrack& t) -> QVXSend& { return t.sends[1]; };
    runCases({
        {"side-chain into slot 16",
         [&](QVXTrack& t) { sideChain(t).destinationPluginInput->insertSlot = 16; },
         invalid(S1 + ".destinationPluginInput",
                 "invalid plug-in input owner, slot, or input index")},
        {"side-chain with a bus name", [&](QVXTrack& t) { sideChain(t).bus = "FX"; },
         invalid(S1, "plug-in input sends require an empty bus name and no destination bus ID")},
        {"side-chain with a destination bus",
         [&](QVXTrack& t) { sideChain(t).destinationBusId = 2; },
         invalid(S1, "plug-in input sends require an empty bus name and no destination bus ID")},
        {"destination bus 0", [&](QVXTrack& t) { bus(t).destinationBusId = 0; },
         invalid(S0 + ".destinationBusId", "must be greater than zero")},
        {"slot 10", [&](QVXTrack& t) { bus(t).slot = 10; },
         invalid(S0 + ".slot", "must be in 0...9")},
        {"slot -1", [&](QVXTrack& t) { bus(t).slot = -1; },
         invalid(S0 + ".slot", "must be in 0...9")},
        {"slot unset", [&](QVXTrack& t) { bus(t).slot.reset(); }, std::nullopt},
        {"volume point NaN", [&](QVXTrack& t) { (*bus(t).volume)[0].dB = kNaN; },
         invalid(S0 + ".volume[0][1]", "must be finite or the -inf silence sentinel")},
        {"static volume +inf", [&](QVXTrack& t) { bus(t).volumeStatic = kInf; },
         invalid(S0 + ".volumeStatic", "must be finite or the -inf silence sentinel")},
        {"static right pan 101", [&](QVXTrack& t) { bus(t).panStaticR = 101; },
         invalid(S0 + ".panStaticR", "must be in -100...100")},
        {"flat knots under the native law",
         [&](QVXTrack& t) { bus(t).panSourceState->law = QVXFlatPanSourceState::Law::ptKnotClamp; },
         std::nullopt},
        {"fractional native flat knot",
         [&](QVXTrack& t) {
             bus(t).panSourceState->law = QVXFlatPanSourceState::Law::ptKnotClamp;
             bus(t).panSourceState->left->front().value = 150.5;
         },
         invalid(S0 + ".panSourceState.left[0]", "requires signed native PT integer knots")},
        {"inactive right pan without points",
         [&](QVXTrack& t) { bus(t).inactiveAutomation->lanes.insert(QVXAutomationLaneKind::panR); },
         invalid(S0 + ".inactiveAutomation.lanes", "inactive panR lane has no canonical points")},
        {"inactive MIDI volume on a send",
         [&](QVXTrack& t) {
             bus(t).inactiveAutomation->lanes = {QVXAutomationLaneKind::midiVolume};
         },
         invalid(S0 + ".inactiveAutomation.lanes",
                 "inactive midiVolume lane has no canonical points")},
        {"flat knots beside a send panner",
         [&](QVXTrack& t) { sideChain(t).panSourceState = overflowingKnots(); },
         invalid(S1 + ".panSourceState", "flat source knots cannot duplicate a surround owner")},
        {"pan point -101", [&](QVXTrack& t) { (*bus(t).pan)[0].pan = -101; },
         invalid(S0 + ".pan[0][1]", "must be in -100...100")},
        {"send panner with an output format",
         [&](QVXTrack& t) { sideChain(t).surround->outputFormat = "5.1"; },
         invalid(S1 + ".surround.sourceCarrier",
                 "native processor provenance/output format is defined only for track panners")},
        {"send panner lane out of range",
         [&](QVXTrack& t) { (*sideChain(t).surround->frontPan)[0].value = 101; },
         invalid(S1 + ".surround.frontPan[0][1]", "must be in -100...100")},
    });
}

}  // namespace
}  // namespace mavrelund
