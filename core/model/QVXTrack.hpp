#pragma once

#include "core/model/QVXAlternatives.hpp"
#include "core/model/QVXAutomationPoints.hpp"
#include "core/model/QVXBus.hpp"
#include "core/model/QVXColor.hpp"
#include "core/model/QVXFlatPanSourceState.hpp"
#include "core/model/QVXInactiveAutomation.hpp"
#include "core/model/QVXInsert.hpp"
#include "core/model/QVXMIDIClip.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXOutputEdge.hpp"
#include "core/model/QVXPanPoint.hpp"
#include "core/model/QVXPlaylist.hpp"
#include "core/model/QVXSend.hpp"
#include "core/model/QVXSteinbergInsertRack.hpp"
#include "core/model/QVXSteinbergUnresolvedInsertOwner.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "core/model/QVXTrackAlternatives.hpp"
#include "core/model/QVXTrackAutomationMode.hpp"
#include "core/model/QVXTrackColorIntent.hpp"
#include "core/model/QVXTrackKind.hpp"
#include "platform/FieldList.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// A track's channel storage, from which its main output takes its channels.
struct QVXMainOutputPool {
    // Capacity in channels; at least 1.
    std::int64_t channels = 1;
    // The speaker role of each channel slot (absent where a slot has none): empty, or
    // exactly `channels` long with distinct non-empty roles.
    std::vector<std::optional<std::string>> roles;

    bool operator==(const QVXMainOutputPool&) const = default;
};
MAVRELUND_FIELDS(QVXMainOutputPool, channels, roles)

// An explicit selection of the pool channels that form the track's one main output.
struct QVXMainChannelCopy {
    // First selected pool channel, from 0.
    std::int64_t sourceStart = 0;
    std::int64_t sourceWidth = 0;
    // The destination channel of each selected channel; an absent list differs from an
    // empty one.
    std::optional<std::vector<std::int64_t>> destinationChannels;

    bool operator==(const QVXMainChannelCopy&) const = default;
};
MAVRELUND_FIELDS(QVXMainChannelCopy, sourceStart, sourceWidth, destinationChannels)

// Static MIDI volume, -1 to 127.
struct QVXMIDIVolumeStatic {
    double value = 0;
    // The anchor a Cubase/Nuendo project stores beside the volume.
    std::optional<double> steinbergAnchor;

    bool operator==(const QVXMIDIVolumeStatic&) const = default;
};
MAVRELUND_FIELDS(QVXMIDIVolumeStatic, value, steinbergAnchor)

// A track's own pan law: a finite depth in dB, or inherit (follow the session's pan law).
struct QVXTrackPanLaw {
    enum class Kind { depthDB, inherit };

    Kind kind = Kind::inherit;
    // depthDB only.
    double depth = 0;

    static QVXTrackPanLaw depthDB(double depth) { return {Kind::depthDB, depth}; }
    static QVXTrackPanLaw inherit() { return {Kind::inherit, 0}; }

    // Same case with the same depth (compared as doubles).
    bool operator==(const QVXTrackPanLaw& other) const {
        if (kind != other.kind)
            return false;
        return kind == Kind::inherit || depth == other.depth;
    }
};

// The one track type of the system. A plain value; the invariants of its fields (unique ids,
// bus ids only with their assignments, value ranges, pool and channel-copy rules) are
// enforced by the session validation, not here.
struct QVXTrack {
    // A further MIDI playlist of the track.
    struct MIDIPlaylist {
        std::string name;
        std::vector<QVXMIDIClip> clips;
        std::optional<QVXTimebaseMode> timebaseMode;

        bool operator==(const MIDIPlaylist&) const = default;
    };

    std::string id;
    // The identity under which the user selects or excludes this track; absent means `id`.
    // Not carried in a QVX document.
    std::optional<std::string> selectionOwnerID;
    std::string name;
    QVXTrackKind kind;
    std::string format = "mono";
    std::optional<QVXStretchAlgorithm> stretchAlgorithm;
    bool isProjectMaster = false;
    std::optional<QVXMainOutputPool> mainOutputPool;
    std::optional<QVXMainChannelCopy> mainChannelCopy;
    std::optional<std::int64_t> ownedBusId;
    std::optional<std::string> output;
    std::optional<std::int64_t> outputBusId;
    bool mainOutputDisconnected = false;
    std::vector<std::string> extraOutputs;
    // Empty, or one entry per `extraOutputs` name.
    std::vector<std::optional<std::int64_t>> extraOutputBusIds;
    std::vector<QVXOutputEdge> outputEdges;
    std::optional<std::string> input;
    std::optional<std::int64_t> inputBusId;
    bool inputDisconnected = false;
    std::optional<QVXColor> color;
    std::optional<QVXTrackColorIntent> colorIntent;
    bool active = true;
    bool hidden = false;
    bool solo = false;
    bool soloSafe = false;
    bool isTickBased = false;
    std::optional<QVXTimebaseMode> timebaseMode;
    std::optional<QVXMutedTopPolicy> mutedTopPolicy;
    std::optional<QVXTrackAutomationMode> automationMode;
    std::optional<bool> automationTrim;
    std::optional<std::string> automationModeRaw;
    std::optional<QVXTrackPanLaw> panLaw;
    // Lanes: absent means no lane, an empty list a lane without points.
    std::optional<std::vector<QVXVolumePoint>> volume;
    // Finite or negative infinity.
    std::optional<double> volumeStatic;
    std::optional<bool> muteStatic;
    std::optional<std::vector<QVXMutePoint>> mute;
    std::optional<std::vector<QVXMIDIVolumePoint>> midiVolume;
    std::optional<QVXMIDIVolumeStatic> midiVolumeStatic;
    std::optional<std::int64_t> midiLinkChannel;
    // For a stereo pan, the left channel.
    std::optional<std::vector<QVXPanPoint>> pan;
    std::optional<std::vector<QVXPanPoint>> panR;
    std::optional<QVXFlatPanSourceState> panSourceState;
    bool panBalance = false;
    std::optional<std::int64_t> panStaticL;
    std::optional<std::int64_t> panStaticR;
    bool panStaticBesideLane = false;
    std::optional<QVXInactiveAutomation> inactiveAutomation;
    std::vector<QVXSurroundPan> surroundPan;
    std::vector<QVXInsert> inserts;
    std::optional<QVXSteinbergInsertRack> steinbergInsertRack;
    std::optional<QVXSteinbergUnresolvedInsertOwner> steinbergUnresolvedInsertOwner;
    std::vector<QVXSend> sends;
    std::optional<std::int64_t> midiChannel;
    std::vector<QVXPlaylist> playlists;
    // Position of the active playlist in `playlistOrder`.
    std::optional<std::int64_t> activePlaylistIndex;
    std::string notes;
    std::vector<std::string> childTrackIDs;
    std::optional<bool> folderOpen;
    std::vector<QVXNestedClip> clips;
    std::vector<QVXMIDIClip> midiClips;
    std::vector<MIDIPlaylist> midiPlaylists;
    std::map<std::string, QVXTimebaseMode> playlistTimebase;
    std::optional<std::string> typeRaw;
    std::optional<std::string> formatRaw;
    std::optional<bool> isTickBasedRaw;
    bool fromOrderedTracks = false;
    bool isRoutingFolder = false;
    std::optional<std::vector<std::string>> playlistOrder;
    std::optional<QVXTrackAlternatives> alternatives;

    // Every producer starts from here: the given id and name, every other field at its
    // default.
    QVXTrack(std::string id, std::string name);

    // The kind as its wire name; writing stores the parsed kind, an unknown text as
    // unknown(text).
    std::string kindName() const;
    void setKindName(std::string_view wireName);

    // True when a pan lane has a point, or when neither static pan is off centre.
    bool panIsCentredOrAutomated() const;

    // The playlists other than the active one, rebuilt from the clip list in the order of
    // `playlistOrder`; empty unless that order names at least two playlists.
    std::vector<QVXPlaylist> inactivePlaylists() const;

    // The bus ids the track refers to, in this order: input, main output, every present
    // extra output, every present output-edge bus, every present send destination.
    std::vector<std::int64_t> referencedBusIDs() const;

    bool operator==(const QVXTrack&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXTrack();
    QVXTrack(const QVXTrack&);
    QVXTrack(QVXTrack&&) noexcept;
    QVXTrack& operator=(const QVXTrack&);
    QVXTrack& operator=(QVXTrack&&) noexcept;
    ~QVXTrack();
};
MAVRELUND_FIELDS(QVXTrack::MIDIPlaylist, name, clips, timebaseMode)
MAVRELUND_FIELDS(QVXTrack, id, selectionOwnerID, name, kind, format, stretchAlgorithm,
                 isProjectMaster, mainOutputPool, mainChannelCopy, ownedBusId, output, outputBusId,
                 mainOutputDisconnected, extraOutputs, extraOutputBusIds, outputEdges, input,
                 inputBusId, inputDisconnected, color, colorIntent, active, hidden, solo, soloSafe,
                 isTickBased, timebaseMode, mutedTopPolicy, automationMode, automationTrim,
                 automationModeRaw, panLaw, volume, volumeStatic, muteStatic, mute, midiVolume,
                 midiVolumeStatic, midiLinkChannel, pan, panR, panSourceState, panBalance,
                 panStaticL, panStaticR, panStaticBesideLane, inactiveAutomation, surroundPan,
                 inserts, steinbergInsertRack, steinbergUnresolvedInsertOwner, sends, midiChannel,
                 playlists, activePlaylistIndex, notes, childTrackIDs, folderOpen, clips, midiClips,
                 midiPlaylists, playlistTimebase, typeRaw, formatRaw, isTickBasedRaw,
                 fromOrderedTracks, isRoutingFolder, playlistOrder, alternatives)

// Groups clips under their playlist name, keeping their order; clips without one share the
// empty text. Names that are canonically equivalent share a group.
std::map<TextKey, std::vector<QVXNestedClip>> groupByPlaylistName(
    const std::vector<QVXNestedClip>& clips);

}  // namespace mavrelund
