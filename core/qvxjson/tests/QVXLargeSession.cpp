#include "core/qvxjson/tests/QVXLargeSession.hpp"

#include "core/qvxjson/tests/QVXPopulatedSession.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund::QVXLargeSession {
namespace {

QVXFade fade(const char* direction, std::int64_t start, std::int64_t duration) {
    QVXFade result;
    result.direction = direction;
    result.start = start;
    result.duration = duration;
    result.shape = 1;
    result.curvature = 0.25;
    result.curvatureIsKnown = true;
    result.rppFamily = 1;
    return result;
}

QVXNestedClip clip(int track, int index) {
    QVXNestedClip result;
    result.name = "Take " + std::to_string(track) + "-" + std::to_string(index);
    result.sourceFile = "Audio/" + *result.name + ".wav";
    result.start = index * 120000;
    result.end = result.start + 108000;
    result.sourceIn = 24000;
    result.exactStartSamples = static_cast<double>(result.start) + 0.25;
    result.gainDB = -1.5;
    result.gainBreakpoints = std::vector<QVXGainBreakpoint>{
        {0, 0, 0}, {48000, -6.5, 1}, {96000, -std::numeric_limits<double>::infinity(), 0}};
    result.fades = {fade("fade_in", 0, 480), fade("fade_out", 107520, 480)};
    if (index % 10 == 0) {
        QVXFade crossfade = fade("crossfade", 107000, 1000);
        crossfade.crossfadeSide = QVXCrossfadeSide::outgoing;
        QVXFadeCurve curve;
        curve.shape = 2;
        curve.geometry = QVXFadeGeometry{
            0, 1000, "spline", {{0, 0}, {500, 0.5}, {1000, 1}}, {0, 1, 0, 1}, std::nullopt};
        crossfade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", curve, curve};
        result.fades.push_back(crossfade);
    }
    result.rppFadeInFields = std::vector<double>{1, 0.01, 0, 1, 0, 0, 0};
    result.rppPlayRateFields = std::vector<double>{-1, 0, 0.0025};
    result.playlistName = "Main";
    result.color = QVXColor{static_cast<std::uint8_t>(track % 256), 128, 64};
    return result;
}

}  // namespace

QVXTrack generatedTrack(int index, int clipsPerTrack) {
    QVXTrack result("gen-" + std::to_string(index), "Generated " + std::to_string(index));
    result.format = "stereo";
    result.output = "Main";
    result.color = QVXColor{10, 20, 30};
    result.volumeStatic = -2.5;
    std::vector<QVXVolumePoint> volume;
    std::vector<QVXMIDIVolumePoint> midiVolume;
    for (int point = 0; point < 20; ++point) {
        volume.push_back({point * 480000, -0.5 * point, point % 3});
        midiVolume.push_back({point * 480000, 90.0 + point});
    }
    result.volume = volume;
    result.midiVolume = midiVolume;
    result.outputEdges = {QVXOutputEdge("Main")};
    result.clips.reserve(static_cast<std::size_t>(clipsPerTrack));
    for (int c = 0; c < clipsPerTrack; ++c)
        result.clips.push_back(clip(index, c));
    return result;
}

QVXSession make(int trackCount, int clipsPerTrack) {
    QVXSession session = QVXPopulatedSession::make();
    for (int t = 0; t < trackCount; ++t)
        session.tracks.push_back(generatedTrack(t, clipsPerTrack));
    for (int i = 0; i < trackCount; ++i) {
        QVXPoolFile file;
        file.id = "gen-pool-" + std::to_string(i);
        file.path = "/audio/gen-" + std::to_string(i) + ".wav";
        file.name = "gen-" + std::to_string(i) + ".wav";
        file.durationSamples = 480000 + i;
        file.declaredKind = QVXMediaKind::audio;
        session.poolFiles.push_back(file);

        QVXMarker marker;
        marker.name = "Marker " + std::to_string(i);
        marker.position = 48000 * static_cast<std::int64_t>(i);
        marker.number = i + 10;
        marker.kind = "marker";
        session.markers.push_back(marker);

        QVXBus bus;
        bus.id = 100 + i;
        bus.name = "Gen Bus " + std::to_string(i);
        bus.format = "mono";
        bus.channels = 1;
        session.buses.push_back(bus);
    }
    for (int i = 0; i + 1 < trackCount; i += 2) {
        QVXGroup group("Gen Group " + std::to_string(i),
                       {"gen-" + std::to_string(i), "gen-" + std::to_string(i + 1)}, true, true);
        session.groups.push_back(group);
    }
    for (int i = 1; i <= trackCount; ++i)
        session.tempoMap.push_back(
            {960000 + 960 * static_cast<std::int64_t>(i), 100.0 + i % 7, i % 2 == 0});
    for (int i = 1; i <= trackCount / 10; ++i)
        session.meterMap.push_back({7680000 + 7680 * static_cast<std::int64_t>(i), 3 + i, 3, 4});
    return session;
}

}  // namespace mavrelund::QVXLargeSession
