#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// A receive of a track from another track.
struct RPPAuxRecv {
    std::int64_t sourceTrackIndex = 0;  // as written in the file
    std::int64_t mode = 0;
    double volume = 0.0;
    double pan = 0.0;
    std::int64_t srcChannelMask = 0;
    std::int64_t dstChannelMask = 0;
    bool muted = false;
    std::vector<RPPEnvPoint> volEnvelope;
    std::vector<RPPEnvPoint> panEnvelope;
    std::vector<RPPEnvPoint> muteEnvelope;
    std::set<std::string> inactiveEnvelopes;

    bool operator==(const RPPAuxRecv&) const = default;
};

struct RPPMuteSolo {
    std::int64_t mute = 0;
    std::int64_t solo = 0;
    std::int64_t soloDefeat = 0;

    bool operator==(const RPPMuteSolo&) const = default;
};

// The send of a track to its parent or to the master track.
struct RPPMainSend {
    std::int64_t enabled = 1;
    std::int64_t parentChannels = 0;
    std::int64_t channelCount = 0;

    bool operator==(const RPPMainSend&) const = default;
};

// One track; the master track uses the same record.
struct RPPTrack {
    // Which of the three pan envelopes a track carries.
    enum class PanEnvelopeSource { balance, dualLeft, dualRight, none };

    std::vector<std::uint32_t> groupFlags;
    std::vector<std::uint32_t> groupFlagsHigh;
    std::vector<std::uint32_t> groupFlags2;
    std::vector<std::uint32_t> groupFlags2High;
    std::vector<std::string> groupReadIssues;
    std::string name;
    std::optional<std::int64_t> beatMode;
    std::optional<std::int64_t> automode;
    std::int64_t peakCol = 0;
    double volume = 1.0;
    double pan = 0.0;
    RPPMuteSolo muteSolo;
    bool showInMixer = true;
    bool showInTCP = true;
    std::int64_t isBus = 0;
    std::int64_t isBusDepth = 0;
    std::optional<std::int64_t> folderCompact;
    std::int64_t nchan = 2;
    std::int64_t panMode = 0;  // 6 is dual pan
    double width = 1.0;
    std::optional<double> panLawGain;
    std::optional<bool> panLawInherits;
    std::optional<double> dualPanL;
    std::optional<double> dualPanR;
    std::int64_t midiControlChannel = -1;
    bool hasWidthEnvelope = false;
    RPPMainSend mainSend;
    std::vector<RPPHWOut> hwOuts;
    std::vector<RPPAuxRecv> auxRecvs;
    std::vector<RPPItem> items;
    std::vector<RPPEnvPoint> volumeEnvelope;
    std::vector<RPPEnvPoint> panEnvBalance;
    std::vector<RPPEnvPoint> panEnvDualL;
    std::vector<RPPEnvPoint> panEnvelopeR;
    std::vector<RPPEnvPoint> muteEnvelope;
    std::set<std::string> inactiveEnvelopes;
    std::int64_t freeMode = 0;
    std::vector<std::string> laneNames;
    std::optional<std::int64_t> itemLanes;
    std::uint32_t lanePlayMask = 1;
    std::string trackGUID;
    std::string sourceIdentity;
    std::vector<std::string> trackIDTokens;
    // Per-slot lists of the FX chain; entry k of each belongs to the k-th plug-in.
    std::vector<std::string> fxChainPlugins;
    std::vector<std::string> fxCaptions;
    std::map<std::int64_t, std::map<std::int64_t, std::vector<RPPEnvPoint>>> fxParmEnvs;
    std::map<std::int64_t, std::set<std::int64_t>> fxParmEnvInactive;
    std::vector<std::string> fxStates;
    std::vector<std::string> fxOpenLines;
    std::vector<RPPFXBypass> fxBypass;
    std::vector<std::string> fxIDs;
    std::vector<std::optional<double>> fxWets;
    std::vector<std::string> fxPresetNames;
    // Keyed by the plug-in's position within the chain block that filled them.
    std::map<std::int64_t, std::map<std::int64_t, std::string>> fxParmNames;
    std::map<std::int64_t, std::map<std::int64_t, std::string>> fxParmNativeIDs;
    std::map<std::int64_t, std::vector<std::string>> fxParmEnvCollisions;
    std::map<std::int64_t, std::map<std::int64_t, RPPParameterRange>> fxParmRanges;

    // The pan envelope the track carries; a track in dual-pan mode never reports `balance`.
    PanEnvelopeSource panEnvelopeSource() const;
    // The points of the envelope that panEnvelopeSource() names; empty for `none`.
    const std::vector<RPPEnvPoint>& panEnvelope() const;
    // The lower-case UUID, without braces, on which every identity text of the track
    // agrees; none when there is no such text, one is malformed, or they disagree.
    std::optional<std::string> canonicalGUID() const;

    bool operator==(const RPPTrack&) const = default;
};

}  // namespace mavrelund
