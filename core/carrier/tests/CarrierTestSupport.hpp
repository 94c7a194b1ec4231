#pragma once

// A small session and folder listings for the carrier tests.

#include "core/files/tests/FileTestSupport.hpp"
#include "core/model/QVXSession.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace mavrelund::testing {

// Tracks, a clip with a fade, a pool file and a marker lane: enough that every section the
// receipt counts is non-empty, and a field that no document carries.
inline QVXSession sampleSession() {
    QVXSession session;
    session.sampleRate = 48000;
    QVXTrack dialog("t1", "Dialog");
    QVXNestedClip clip;
    clip.start = 0;
    clip.end = 48000;
    clip.sourceFile = "Audio/line-01.wav";
    clip.name = "Line 01";
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = 480;
    clip.fades = {fade};
    dialog.clips = {clip};
    session.tracks = {dialog, QVXTrack("t2", "Musique \xC3\xA9t\xC3\xA9")};
    QVXPoolFile pool;
    pool.id = "pool-1";
    pool.path = "Audio/line-01.wav";
    pool.isOurOwnFile = true;
    session.poolFiles = {pool};
    QVXMarker marker;
    marker.name = "Scene 1";
    marker.position = 96000;
    marker.kind = "marker";
    session.markerLanes = {QVXMarkerLane{"Markers", false, {marker}}};
    session.selectionSourceTrackIDs = std::vector<std::string>{"t2", "t1"};
    return session;
}

// Every entry of a folder (not recursive) by name, with the content of regular files.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        contents[name] = entry.is_regular_file() ? readFile(entry.path()) : std::string("<other>");
    }
    return contents;
}

}  // namespace mavrelund::testing
