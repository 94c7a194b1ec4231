#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/text/TextKey.hpp"
#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPRecords.hpp"
#include "reaper/read/RPPTrack.hpp"

namespace mavrelund {

// A media source kept in the project bay.
struct RPPProjectBaySource {
    std::string path;
    std::string name;

    bool operator==(const RPPProjectBaySource&) const = default;
};

// An item kept in the project bay.
struct RPPProjectBayItem {
    std::string id;  // 16 hexadecimal digits, letter case as written
    std::string name;
    RPPItem item;

    bool operator==(const RPPProjectBayItem&) const = default;
};

struct RPPTimeSignature {
    std::int64_t num = 4;
    std::int64_t denom = 4;

    bool operator==(const RPPTimeSignature&) const = default;
};

// A read REAPER project: a plain value that the reader fills and every consumer only reads.
// Numbers keep the file's units; the issue lists hold the texts of settings that were
// malformed or repeated and passed over.
struct RPPProject {
    std::map<std::int64_t, std::string> groupNames;  // by group number (index + 1)
    std::map<std::string, std::vector<std::uint32_t>> groupsDisabled;  // by key word
    std::vector<std::string> groupReadIssues;
    std::int64_t sampleRate = 48000;
    bool useProjectSampleRate = false;
    bool useProjectSampleRateDeclared = false;
    bool tempoChangesOnWholeSamples = false;
    std::optional<std::vector<double>> defaultPitchMode;
    std::optional<Bytes> recordingConfig;
    bool recordingConfigPresent = false;
    std::vector<std::string> recordingConfigIssues;
    std::int64_t itemMix = 0;
    double tempo = 120.0;
    RPPTimeSignature timeSignature;
    double panLaw = 1.0;
    double projOffs = 0.0;
    std::int64_t projMeasOffs = 0;
    std::int64_t frameRatePreset = 5;
    std::optional<std::int64_t> frameRateLiteralFPS;
    std::optional<std::int64_t> frameRateModeFlag;
    std::optional<std::int64_t> rulerMode;
    std::optional<std::int64_t> counterMode;
    std::optional<std::int64_t> secondaryRulerMode;
    bool secondaryRulerShowsParentTime = false;
    std::optional<std::int64_t> timeLockMode;
    std::map<std::int64_t, std::int64_t> rulerLaneTimebase;  // by lane index
    std::vector<RPPRulerLane> rulerLanes;
    std::string reaperVersion;  // the header's version token as written
    std::vector<RPPMarker> markers;
    std::vector<RPPTempoPoint> tempoEnvelope;
    std::optional<bool> tempoEnvelopeActive;
    std::vector<RPPTrack> tracks;
    std::vector<RPPProjectBaySource> retainedSources;
    std::vector<RPPProjectBayItem> retainedItems;
    std::set<std::string> duplicateRetainedItemIDs;  // upper case
    std::vector<std::string> projectBayReadIssues;
    // By the braced identifier text of the track's opening line, canonically compared.
    std::map<TextKey, std::string> trackNotes;
    std::vector<RPPHWOut> masterHWOuts;
    RPPTrack masterFX;  // the master track: its FX chain and identity
    std::int64_t masterNchan = 2;
    bool masterNchanDeclared = false;
    std::optional<double> masterVolume;
    std::optional<std::int64_t> masterAutomode;
    // Set when the text ended inside open blocks; what came before the cut is read as usual.
    std::optional<RPPUnclosedBlock> unclosedBlock;

    bool operator==(const RPPProject&) const = default;
};

}  // namespace mavrelund
