#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/QVXMediaAvailability.hpp"
#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// One take of an item. A new take starts with these values.
struct RPPTake {
    std::string sourceFile;
    bool isEmptySource = false;
    std::string name;
    std::string guid;
    double soffs = 0.0;
    double volume = 1.0;
    double pan = 0.0;
    std::int64_t chanMode = 0;
    bool isReversed = false;
    bool phaseInverted = false;
    double playRate = 1.0;
    std::int64_t preservePitch = 1;
    double pitchOffset = 0.0;
    std::optional<std::vector<double>> playRateTail;
    bool hasStretchMarkers = false;
    std::vector<RPPStretchMarker> stretchMarkers;
    bool stretchMarkersMalformed = false;
    std::vector<RPPEnvPoint> volumeEnvelope;
    QVXMediaAvailability sourceAvailability = QVXMediaAvailability::unknown;

    bool operator==(const RPPTake&) const = default;
};

// One media item. Besides the list of all takes, the item-level fields carry a copy of the
// active take's values.
struct RPPItem {
    double position = 0.0;
    std::optional<std::int64_t> mixFlag;
    double length = 0.0;
    double soffs = 0.0;  // offset into the source, seconds
    std::optional<double> snapoffs;
    std::optional<std::int64_t> beatMode;
    std::optional<bool> fadeNewParameters;
    RPPFade fadeIn;
    RPPFade fadeOut;
    bool muted = false;
    bool loop = true;
    std::string name;
    std::string iguid;
    double volume = 1.0;
    double pan = 0.0;
    std::int64_t color = 0;
    std::optional<std::string> colorEncoding;
    std::string sourceFile;
    bool isEmptySource = false;
    QVXMediaAvailability sourceAvailability = QVXMediaAvailability::unknown;
    bool isVideo = false;
    std::vector<RPPEnvPoint> volumeEnvelope;
    std::vector<RPPTake> takes;
    std::int64_t activeTakeIndex = 0;
    double ypos = 0.0;
    std::int64_t playlistLane = 0;
    double playRate = 1.0;
    double pitchOffset = 0.0;
    std::int64_t preservePitch = 1;
    std::optional<std::vector<double>> playRateTail;
    bool hasItemFX = false;
    bool inactiveTakeHasEnvOrFX = false;
    std::vector<std::string> takeFXNames;
    std::vector<std::string> takeFXStates;
    std::vector<std::string> takeFXOpenLines;
    std::vector<RPPFXBypass> takeFXBypass;
    bool isReversed = false;
    bool phaseInverted = false;
    bool hasStretchMarkers = false;
    std::vector<RPPStretchMarker> stretchMarkers;
    bool stretchMarkersMalformed = false;
    std::int64_t takeCount = 1;
    std::int64_t chanMode = 0;
    bool isMIDI = false;
    bool midiSourceIsPoolReference = false;
    std::int64_t midiPPQ = 960;  // ticks per quarter note
    std::vector<RPPMIDINote> midiNotes;
    std::vector<RPPMIDICC> midiControllers;
    std::vector<RPPMIDISysEx> midiSysEx;
    std::int64_t midiUnsupportedSysExEventCount = 0;
    std::optional<double> midiSoffsQN;  // quarter notes
    std::string midiPoolGUID;
    std::int64_t midiSourceLengthPPQ = 0;
    bool midiHasRecordedEnd = false;
    std::string midiSourceID;  // never set by the reader

    bool operator==(const RPPItem&) const = default;
};

}  // namespace mavrelund
