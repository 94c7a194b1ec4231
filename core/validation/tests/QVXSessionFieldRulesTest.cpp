#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidSession.hpp"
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
using State = QVXHardwarePort::State;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::string kPositive = "must be greater than zero";
const std::string kNotNegative = "must not be negative";
const std::string kFinite = "must be finite";

QVXMarker marker(std::string kind, std::int64_t position, std::optional<std::int64_t> end) {
    QVXMarker m;
    m.name = kind + " at " + std::to_string(position);
    m.kind = std::move(kind);
    m.position = position;
    m.end = end;
    return m;
}

// The shared valid session with every session-level field the pre-encode rules read set to
// a value that passes.
QVXSession fullSession() {
    QVXSession session = testing::validSession();
    session.rppDefaultPitchMode = std::vector<double>{0, 1.5};
    session.bitDepth = 24;
    session.frameRate = QVXFrameRate{30000, 1001, true};
    session.feetFramesRate = QVXFrameRate{24, 1, false};
    session.videoFormat = QVXVideoFormat{};
    session.videoFormat->width = 0;
    session.videoFormat->height = 1080;
    session.videoFormat->numerator = 25;
    session.videoFormat->denominator = 1;
    session.panLaw = QVXSessionPanLaw::depthDB(-4.5);
    session.lengthSeconds = 0.0;
    session.mainTimeScale = 4;
    session.masterVolumeDb = -120.0;
    session.startTcSeconds = -10.0;
    session.tempo = 120.0;
    session.manualTempoBPM = 0.5;
    session.tempoMap = {{0, 120.0, false}, {960000, 60.0, true}};
    session.meterMap = {{0, 1, 4, 4}, {3840000, 2, 7, 8}};
    session.masterInserts = {QVXInsert(0), QVXInsert(15)};
    session.buses[0].hwPathIndex = 0;
    session.buses[0].deviceSlots = {1, 2};
    session.buses[1].channels = 0;
    session.poolFiles[0].durationFrames = 0;
    session.poolFiles[0].durationSamples = 48000;
    session.poolFiles[0].fileFrameCountHint = 48000;
    session.poolFiles[0].channelsHint = 2;
    QVXNestedClip poolClip;
    poolClip.sourcePoolID = "pool-1";
    poolClip.end = 100;
    session.poolClips = {QVXPoolClip("pc-1", "Pool clip", poolClip)};
    QVXMarker ticked = marker("marker", 0, std::nullopt);
    ticked.number = 0;
    ticked.tickPosition = 0;
    ticked.endTickPosition = 1;
    session.markers = {ticked, marker("range", 10, 11)};
    QVXHardwarePath outputs;
    outputs.name = "Out 1-2";
    outputs.channels = {1, 2};
    outputs.ports = std::vector<QVXHardwarePort>{{State::connected, "device-1", "Out 1"},
                                                 {State::disconnected, std::nullopt, std::nullopt},
                                                 {State::unknown, std::nullopt, std::nullopt}};
    session.hardwarePaths = {outputs, QVXHardwarePath{"Unnamed", {3}, std::nullopt}};
    QVXVideoClip video;
    video.trackID = "t1";
    video.sourcePoolID = "pool-1";
    video.timelineStartFrames = kMax - 10;
    video.durationFrames = 10;
    video.timelineStartSamples = -100;
    video.durationSamples = 4800;
    session.videoClips = {video};
    QVXSourceInsertReadDiagnostic diagnostic;
    diagnostic.trackID = "t2";
    QVXSourceInsertReadDiagnostic sessionWide;
    session.sourceInsertReadDiagnostics = {diagnostic, sessionWide};
    return session;
}

struct Case {
    const char* name;
    std::function<void(QVXSession&)> mutate;
    std::optional<ValidationProblem> expected;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session = fullSession();
        c.mutate(session);
        EXPECT_EQ(problemOf([&] { QVXModelValidation::validateForEncoding(session); }), c.expected);
    }
}

TEST(QVXSessionFieldRules, OwnersAndSessionScalars) {
    runCases({
        {"a fully described session passes", [](QVXSession&) {}, std::nullopt},
        {"the shared valid session passes", [](QVXSession& s) { s = testing::validSession(); },
         std::nullopt},
        {"an empty session passes", [](QVXSession& s) { s = QVXSession(); }, std::nullopt},
        {"repeated track id", [](QVXSession& s) { s.tracks[1].id = "t1"; },
         invalid("$.session.tracks[1].id", "must identify a unique track owner")},
        {"empty track id is found before a zero sample rate",
         [](QVXSession& s) {
             s.tracks[0].id = "";
             s.sampleRate = 0;
         },
         invalid("$.session.tracks[0].id", "must be nonempty")},
        {"child naming no track", [](QVXSession& s) { s.tracks[0].childTrackIDs = {"t9"}; },
         invalid("$.session.tracks[0].childTrackIDs[0]",
                 "must reference a distinct existing track owner")},
        {"video clip of an unknown track", [](QVXSession& s) { s.videoClips[0].trackID = "t9"; },
         invalid("$.session.videoClips[0].trackID", "does not resolve to a session track owner")},
        {"insert diagnostic of an unknown track",
         [](QVXSession& s) { s.sourceInsertReadDiagnostics[0].trackID = "t9"; },
         invalid("$.session.sourceInsertReadDiagnostics[0].trackID",
                 "does not resolve to a session track owner")},
        {"no tracks and a diagnostic naming one",
         [](QVXSession& s) {
             s.tracks.clear();
             s.videoClips.clear();
         },
         invalid("$.session.sourceInsertReadDiagnostics[0].trackID",
                 "does not resolve to a session track owner")},
        {"no tracks and a session-wide diagnostic",
         [](QVXSession& s) {
             s.tracks.clear();
             s.videoClips.clear();
             s.sourceInsertReadDiagnostics.erase(s.sourceInsertReadDiagnostics.begin());
         },
         std::nullopt},
        {"zero sample rate is found before broken tracks",
         [](QVXSession& s) {
             s.sampleRate = 0;
             s.tracks[0].midiChannel = 0;
         },
         invalid("$.session.sampleRate", kPositive)},
        {"NaN pitch mode argument", [](QVXSession& s) { (*s.rppDefaultPitchMode)[1] = kNaN; },
         invalid("$.session.rppDefaultPitchMode[1]", kFinite)},
        {"zero bit depth", [](QVXSession& s) { s.bitDepth = 0; },
         invalid("$.session.bitDepth", kPositive)},
        {"zero frame rate denominator", [](QVXSession& s) { s.frameRate->den = 0; },
         invalid("$.session.frameRate.den", kPositive)},
        {"negative frame rate numerator", [](QVXSession& s) { s.frameRate->num = -1; },
         invalid("$.session.frameRate.num", kPositive)},
        {"zero feet-frames numerator", [](QVXSession& s) { s.feetFramesRate->num = 0; },
         invalid("$.session.feetFramesRate.num", kPositive)},
        {"negative video width", [](QVXSession& s) { s.videoFormat->width = -1; },
         invalid("$.session.videoFormat", "geometry must not be negative")},
        {"zero video numerator", [](QVXSession& s) { s.videoFormat->numerator = 0; },
         invalid("$.session.videoFormat.num", kPositive)},
        {"zero video denominator", [](QVXSession& s) { s.videoFormat->denominator = 0; },
         invalid("$.session.videoFormat.den", kPositive)},
        {"NaN pan depth", [](QVXSession& s) { s.panLaw = QVXSessionPanLaw::depthDB(kNaN); },
         invalid("$.session.panDepthDB", kFinite)},
        {"equal-power pan law", [](QVXSession& s) { s.panLaw = QVXSessionPanLaw::equalPower(); },
         std::nullopt},
        {"infinite length", [](QVXSession& s) { s.lengthSeconds = kInf; },
         invalid("$.session.lengthSeconds", kFinite)},
        {"negative length", [](QVXSession& s) { s.lengthSeconds = -1; },
         invalid("$.session.lengthSeconds", kNotNegative)},
        {"time scale 5", [](QVXSession& s) { s.mainTimeScale = 5; },
         invalid("$.session.mainTimeScale", "must be in 0...4")},
        {"time scale -1", [](QVXSession& s) { s.mainTimeScale = -1; },
         invalid("$.session.mainTimeScale", "must be in 0...4")},
        {"silent master level", [](QVXSession& s) { s.masterVolumeDb = -kInf; },
         invalid("$.session.masterVolumeDb", kFinite)},
        {"NaN timecode start", [](QVXSession& s) { s.startTcSeconds = kNaN; },
         invalid("$.session.startTcSeconds", kFinite)},
        {"NaN tempo", [](QVXSession& s) { s.tempo = kNaN; }, invalid("$.session.tempo", kFinite)},
        {"zero tempo", [](QVXSession& s) { s.tempo = 0; }, invalid("$.session.tempo", kPositive)},
        {"negative manual tempo", [](QVXSession& s) { s.manualTempoBPM = -1; },
         invalid("$.session.manualTempoBPM", kPositive)},
        {"infinite manual tempo", [](QVXSession& s) { s.manualTempoBPM = kInf; },
         invalid("$.session.manualTempoBPM", kFinite)},
    });
}

TEST(QVXSessionFieldRules, Collections) {
    runCases({
        {"tempo point before tick 0", [](QVXSession& s) { s.tempoMap[1].tick = -1; },
         invalid("$.session.tempoMap[1].tick", kNotNegative)},
        {"tempo point at 0 bpm", [](QVXSession& s) { s.tempoMap[1].bpm = 0; },
         invalid("$.session.tempoMap[1].bpm", kPositive)},
        {"tempo point at infinite bpm", [](QVXSession& s) { s.tempoMap[0].bpm = kInf; },
         invalid("$.session.tempoMap[0].bpm", kFinite)},
        {"meter point before tick 0", [](QVXSession& s) { s.meterMap[1].tick = -5; },
         invalid("$.session.meterMap[1].tick", kNotNegative)},
        {"meter point at bar 0", [](QVXSession& s) { s.meterMap[0].bar = 0; },
         invalid("$.session.meterMap[0].bar", kPositive)},
        {"meter point of 0 beats", [](QVXSession& s) { s.meterMap[1].num = 0; },
         invalid("$.session.meterMap[1].num", kPositive)},
        {"meter point over 0", [](QVXSession& s) { s.meterMap[1].denom = 0; },
         invalid("$.session.meterMap[1].denom", kPositive)},
        {"master insert in slot 16", [](QVXSession& s) { s.masterInserts[1].slot = 16; },
         invalid("$.session.masterInserts[1].slot", "must be in 0...15")},
        {"bus id 0", [](QVXSession& s) { s.buses[1].id = 0; },
         invalid("$.session.buses[1].id", kPositive)},
        {"negative parent bus", [](QVXSession& s) { s.buses[1].parentBusId = -1; },
         invalid("$.session.buses[1].parentBusId", kPositive)},
        {"negative bus width", [](QVXSession& s) { s.buses[0].channels = -1; },
         invalid("$.session.buses[0].channels", kNotNegative)},
        {"negative hardware path index", [](QVXSession& s) { s.buses[0].hwPathIndex = -1; },
         invalid("$.session.buses[0].hwPathIndex", kNotNegative)},
        {"device slots [1, 0]",
         [](QVXSession& s) {
             s.buses[0].deviceSlots = {1, 0};
         },
         invalid("$.session.buses[0].deviceSlots[1]", kPositive)},
        {"negative pool file duration", [](QVXSession& s) { s.poolFiles[0].durationSamples = -1; },
         invalid("$.session.poolFiles[0].durationSamples", kNotNegative)},
        {"negative frame count hint", [](QVXSession& s) { s.poolFiles[0].fileFrameCountHint = -1; },
         invalid("$.session.poolFiles[0].fileFrameCountHint", kNotNegative)},
        {"zero channels hint", [](QVXSession& s) { s.poolFiles[0].channelsHint = 0; },
         invalid("$.session.poolFiles[0].channelsHint", kPositive)},
        {"pool clip ending before its start", [](QVXSession& s) { s.poolClips[0].clip.end = -1; },
         invalid("$.session.poolClips[0].clip.end", "must not precede start")},
        {"negative marker number", [](QVXSession& s) { s.markers[0].number = -1; },
         invalid("$.session.markers[0].number", kNotNegative)},
        {"marker kind in another case", [](QVXSession& s) { s.markers[0].kind = "Marker"; },
         invalid("$.session.markers[0].kind", "must be marker or range")},
        {"range without an end", [](QVXSession& s) { s.markers[1].end.reset(); },
         invalid("$.session.markers[1].end", "is required for a range marker")},
        {"marker with an end", [](QVXSession& s) { s.markers[0].end = 5; },
         invalid("$.session.markers[0].end", "is only valid for a range marker kind")},
        {"range ending at its start", [](QVXSession& s) { s.markers[1].end = 10; },
         invalid("$.session.markers[1].end", "must follow the range start")},
        {"end tick without a tick", [](QVXSession& s) { s.markers[0].tickPosition.reset(); },
         invalid("$.session.markers[0].endTickPosition", "requires tickPosition")},
        {"end tick equal to the tick", [](QVXSession& s) { s.markers[0].endTickPosition = 0; },
         invalid("$.session.markers[0].endTickPosition", "must follow tickPosition")},
        {"range end tick before the tick",
         [](QVXSession& s) {
             s.markers[1].tickPosition = 5;
             s.markers[1].endTickPosition = 4;
         },
         invalid("$.session.markers[1].endTickPosition", "must follow tickPosition")},
        {"marker lanes are not visited",
         [](QVXSession& s) {
             s.markerLanes = {QVXMarkerLane{"Lane", false, {marker("bogus", 0, std::nullopt)}}};
         },
         std::nullopt},
        {"connected port with an empty name",
         [](QVXSession& s) { (*s.hardwarePaths[0].ports)[0].portName = ""; },
         invalid("$.session.hardwarePaths[0].ports[0]",
                 "connected port requires exact nonempty identity and name")},
        {"connected port without a device",
         [](QVXSession& s) { (*s.hardwarePaths[0].ports)[0].deviceID.reset(); },
         invalid("$.session.hardwarePaths[0].ports[0]",
                 "connected port requires exact nonempty identity and name")},
        {"disconnected port with a device",
         [](QVXSession& s) { (*s.hardwarePaths[0].ports)[1].deviceID = "device-1"; },
         invalid("$.session.hardwarePaths[0].ports[1]",
                 "unknown/disconnected port cannot declare a connected identity")},
        {"unknown port with an empty name",
         [](QVXSession& s) { (*s.hardwarePaths[0].ports)[2].portName = ""; },
         invalid("$.session.hardwarePaths[0].ports[2]",
                 "unknown/disconnected port cannot declare a connected identity")},
        {"hardware channel 0",
         [](QVXSession& s) {
             s.hardwarePaths[1].channels = {3, 0};
         },
         invalid("$.session.hardwarePaths[1].channels[1]", kPositive)},
        {"negative video duration comes before the range test",
         [](QVXSession& s) {
             s.videoClips[0].durationFrames = -1;
             s.videoClips[0].timelineStartFrames = std::numeric_limits<std::int64_t>::min();
         },
         invalid("$.session.videoClips[0].durationFrames", kNotNegative)},
        {"negative video source in", [](QVXSession& s) { s.videoClips[0].sourceInSamples = -1; },
         invalid("$.session.videoClips[0].sourceInSamples", kNotNegative)},
        {"video end beyond 64 bits", [](QVXSession& s) { s.videoClips[0].durationFrames = 11; },
         invalid("$.session.videoClips[0].timelineStartFrames",
                 "end position exceeds the supported integer range")},
        {"video source end beyond 64 bits",
         [](QVXSession& s) {
             s.videoClips[0].timelineStartSamples = 0;
             s.videoClips[0].sourceInSamples = kMax;
         },
         invalid("$.session.videoClips[0].sourceInSamples",
                 "end position exceeds the supported integer range")},
        {"track fields come last", [](QVXSession& s) { s.tracks[1].midiChannel = 0; },
         invalid("$.session.tracks[1].midiChannel", "must be in 1...16")},
    });
}

}  // namespace
}  // namespace mavrelund
