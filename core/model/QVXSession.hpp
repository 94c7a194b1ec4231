#pragma once

#include "core/model/QVXBus.hpp"
#include "core/model/QVXClipDefaultColorMode.hpp"
#include "core/model/QVXFrameRate.hpp"
#include "core/model/QVXGroup.hpp"
#include "core/model/QVXHardwarePath.hpp"
#include "core/model/QVXInsert.hpp"
#include "core/model/QVXMIDISource.hpp"
#include "core/model/QVXMarker.hpp"
#include "core/model/QVXMediaPathOverrides.hpp"
#include "core/model/QVXMeterPoint.hpp"
#include "core/model/QVXPoolClip.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSampleEncoding.hpp"
#include "core/model/QVXSessionPanLaw.hpp"
#include "core/model/QVXSourceInsertReadDiagnostic.hpp"
#include "core/model/QVXSourceReadIssue.hpp"
#include "core/model/QVXSteinbergInsertRack.hpp"
#include "core/model/QVXTempoPoint.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "core/model/QVXTimelineRuler.hpp"
#include "core/model/QVXTrack.hpp"
#include "core/model/QVXVideoClip.hpp"
#include "platform/FieldList.hpp"
#include "platform/HashCombine.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

// The whole session of the session model: everything a reader carries across from a source
// and everything a target writer needs. A plain value; copying a session copies all of it.
// The invariants (unique ids, bus graph, groups, timebases, value ranges) are enforced by
// the model validation before every write and after every read, not here. It has no
// equality of its own (its pool files have none).
struct QVXSession {
    // The key of the duplicate test when read fades are derived from clip fades: equal when
    // all four fields are equal.
    struct Identity {
        std::string trackID;
        std::string direction;
        std::int64_t start = 0;
        std::int64_t duration = 0;

        bool operator==(const Identity&) const = default;
    };

    std::optional<std::string> sourceApp;
    std::optional<std::string> sourceContainer;
    std::optional<std::string> sourceFormat;
    // The arguments of a REAPER project's default pitch-shift mode line.
    std::optional<std::vector<double>> rppDefaultPitchMode;
    std::optional<std::uint64_t> nextActivationGroupID;
    std::int64_t sampleRate = 48000;
    std::optional<bool> useProjectSampleRate;
    std::optional<bool> tempoChangesOnWholeSamples;
    std::optional<std::int64_t> bitDepth;
    std::optional<QVXSampleEncoding> sampleEncoding;
    std::optional<QVXFrameRate> frameRate;
    // A source frame-rate code that maps to no known rate.
    std::optional<std::int64_t> unmappedFrameRateCode;
    std::optional<QVXFrameRate> feetFramesRate;
    std::vector<std::string> unrepresentedRouting;
    std::vector<QVXSourceInsertReadDiagnostic> sourceInsertReadDiagnostics;
    // Pool-only items that could not be read, under the name of the source kind.
    std::map<std::string, std::vector<std::string>> poolReadFailures;
    std::vector<QVXSourceReadIssue> sourceReadIssues;
    std::optional<QVXSessionPanLaw> panLaw;
    bool interleaved = false;
    std::optional<double> lengthSeconds;
    std::optional<std::int64_t> mainTimeScale;
    std::optional<std::int64_t> transportTimeScale;
    bool transportFollowsRuler = false;
    std::vector<QVXTimelineRuler> additionalRulers;
    bool secondaryRulerShowsParentTime = false;
    std::optional<QVXClipDefaultColorMode> clipDefaultColorMode;
    std::optional<std::uint8_t> ptxClipColorCodingRaw;
    std::optional<std::uint8_t> ptxTrackColorCodingRaw;
    std::optional<QVXTimebaseMode> projectTimebaseMode;
    bool showComments = true;
    std::vector<QVXBus> buses;
    std::vector<QVXInsert> masterInserts;
    std::optional<QVXSteinbergInsertRack> masterSteinbergInsertRack;
    std::optional<double> masterVolumeDb;
    std::vector<QVXPoolFile> poolFiles;
    std::vector<QVXPoolClip> poolClips;
    std::vector<QVXMIDISource> midiSources;
    // In timeline order.
    std::vector<QVXTrack> tracks;
    // The source's own order of selectable tracks; never carried in a QVX document.
    std::optional<std::vector<std::string>> selectionSourceTrackIDs;
    std::vector<QVXTempoPoint> tempoMap;
    std::optional<bool> tempoMapEnabled;
    std::optional<double> manualTempoBPM;
    std::vector<QVXMeterPoint> meterMap;
    std::vector<QVXMarkerLane> markerLanes;
    std::vector<QVXMarker> markers;
    std::vector<QVXGroup> groups;
    std::optional<QVXGroupGlobals> groupGlobals;
    // A single tempo a reader may give instead of, or beside, a tempo map. Input only: the
    // tempo normalisation folds it into `tempoMap` and clears it.
    std::optional<double> tempo;
    std::optional<double> startTcSeconds;
    std::optional<std::int64_t> barDisplayOffset;
    std::optional<std::string> ptVersion;
    std::optional<std::string> ptProduct;
    std::optional<std::string> ptPlatform;
    bool originIsProTools = false;
    // Absolute paths of audio files, by file name.
    std::map<std::string, std::string> audioAbsPaths;
    std::vector<QVXHardwarePath> hardwarePaths;
    bool hasRoutingData = false;
    std::vector<QVXVideoClip> videoClips;
    std::optional<QVXVideoFormat> videoFormat;
    QVXMediaPathOverrides mediaPathOverrides;
    // Where a file, known by its recorded path, is to be found instead.
    std::map<std::string, std::filesystem::path> pathOverrides;

    // Folds `tempo` into the tempo map and clears it: drops points with a negative tick or a
    // tempo that is not finite and positive, sorts the rest stably by tick, and makes the
    // map start at tick 0 (with the usable single tempo, else the first point's tempo).
    // Idempotent; never fails.
    void normalizeTempoMap();

    // The position of each track id, given the ids in session order. Throws QVXError
    // invalidValue at "$.session.tracks[i].id" for an empty id ("must be nonempty") or one
    // an earlier track already has ("must identify a unique track owner"). Ids that are
    // canonically equivalent are the same id.
    static std::map<TextKey, std::int64_t> trackIndexByID(const std::vector<std::string>& ids);

    // Checks the folder tree given the track ids and, position by position, each track's
    // child ids (a position without an entry has no children): every child names an existing
    // track, none is listed twice, and no folder contains itself. Throws QVXError
    // invalidValue at the first breach.
    static void validateFolderTree(const std::vector<std::string>& ids,
                                   const std::vector<std::vector<std::string>>& childTrackIDs);

    // The bus graph validation: project master claims of the tracks, then bus ids, parent
    // references, cycles, widths and channel maps. Throws the first problem as QVXError
    // invalidValue; changes nothing.
    void validateBuses() const;
    // A copy of the session once validateBuses() passed.
    QVXSession withValidatedBuses() const;
    // Gives every bus without an id the lowest free id, fills zero widths from the format
    // table and marks a child bus routed when it is the default monitor or a track refers to
    // it. Never fails.
    void normalizeBuses();
    // The id and the ids of all its descendants; empty when no bus carries `id`.
    std::set<std::int64_t> busSubtreeIDs(std::int64_t id) const;

    // Records where the file of `identity` is now, replacing an earlier choice.
    void setMediaPathOverride(const QVXMediaIdentity& identity, std::filesystem::path location);
    // The chosen file of the pool identity `poolID`; none when it is absent, empty or has no
    // choice.
    std::optional<std::filesystem::path> mediaPathOverride(
        const std::optional<std::string>& poolID) const;
    // Moves every pool file and video clip whose identity has a choice to its new location.
    void applyMediaPathOverrides();

    // Moves every MIDI source with events before 0 (in ticks, in samples, or both, each on
    // its own) so that its earliest event sits at 0, and moves the source offset of every
    // clip that plays it (pool clips, track clips, MIDI playlists, MIDI alternatives) by the
    // same amount, so that every event keeps its timeline position. Throws
    // QVXMIDISourceOriginError at the first coordinate that would overflow; coordinates
    // already moved then stay moved. A session without negative coordinates is untouched.
    void rebaseNegativeMIDISources();

    // The track that plays the session's main mix: the one track flagged as project master,
    // else routedMasterTrackIndex() over the session's tracks.
    std::optional<std::int64_t> projectMasterTrackIndex() const;
    // The one `master`-kind track among `tracks` whose output resolves to the master bus:
    // the single default-monitor top physical output that a track of `tracks` reaches, or
    // else the only top physical output. None without routing data or when any of these is
    // not unique. The first form uses the session's tracks.
    std::optional<std::int64_t> routedMasterTrackIndex() const;
    std::optional<std::int64_t> routedMasterTrackIndex(const std::vector<QVXTrack>& tracks) const;
    // The physical output at the top of the parent chain of `busID`; none when the id is
    // absent, shared by several buses, the chain loops or meets a missing or shared id, or
    // its top is not a physical output.
    std::optional<std::int64_t> topPhysicalOutputBusID(std::optional<std::int64_t> busID) const;
    // Whether the inserts of the routed master track at `trackIndex` may move to
    // `masterInserts`: not when the master inserts are already in use or a send feeds a
    // plug-in input on that track.
    bool canHoistMasterTrackInserts(std::int64_t trackIndex) const;
    // Moves the routed master track's inserts to `masterInserts` when that is allowed.
    void hoistMasterTrackInserts();
};
MAVRELUND_FIELDS(QVXSession::Identity, trackID, direction, start, duration)
MAVRELUND_FIELDS(QVXSession, sourceApp, sourceContainer, sourceFormat, rppDefaultPitchMode,
                 nextActivationGroupID, sampleRate, useProjectSampleRate,
                 tempoChangesOnWholeSamples, bitDepth, sampleEncoding, frameRate,
                 unmappedFrameRateCode, feetFramesRate, unrepresentedRouting,
                 sourceInsertReadDiagnostics, poolReadFailures, sourceReadIssues, panLaw,
                 interleaved, lengthSeconds, mainTimeScale, transportTimeScale,
                 transportFollowsRuler, additionalRulers, secondaryRulerShowsParentTime,
                 clipDefaultColorMode, ptxClipColorCodingRaw, ptxTrackColorCodingRaw,
                 projectTimebaseMode, showComments, buses, masterInserts, masterSteinbergInsertRack,
                 masterVolumeDb, poolFiles, poolClips, midiSources, tracks, selectionSourceTrackIDs,
                 tempoMap, tempoMapEnabled, manualTempoBPM, meterMap, markerLanes, markers, groups,
                 groupGlobals, tempo, startTcSeconds, barDisplayOffset, ptVersion, ptProduct,
                 ptPlatform, originIsProTools, audioAbsPaths, hardwarePaths, hasRoutingData,
                 videoClips, videoFormat, mediaPathOverrides, pathOverrides)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::QVXSession::Identity> {
    std::size_t operator()(const mavrelund::QVXSession::Identity& identity) const {
        std::size_t seed = 0;
        mavrelund::hashCombine(seed, identity.trackID);
        mavrelund::hashCombine(seed, identity.direction);
        mavrelund::hashCombine(seed, identity.start);
        mavrelund::hashCombine(seed, identity.duration);
        return seed;
    }
};
