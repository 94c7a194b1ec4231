#pragma once

#include "core/model/QVXBus.hpp"
#include "core/model/QVXClipDefaultColorMode.hpp"
#include "core/model/QVXConversionNotice.hpp"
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

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mavrelund {

struct TrackDataOptions;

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

    // ---- Tempo, meter and lookups ----

    // The pickup (upbeat) bar that the first meter point implies.
    struct PickupAnalysis {
        std::int64_t tick = 0;
        std::int64_t bar = 0;
        std::int64_t num = 0;
        std::int64_t denom = 0;
        std::int64_t pickupTicks = 0;
        // 0 when the pickup cannot be written as a signature.
        std::int64_t pickupNum = 0;
        std::int64_t pickupDenom = 0;
        // The pickup exists but no denominator up to 16 fits it.
        bool unrepresentable = false;
        // No pickup bar; every other field is 0.
        bool none = true;

        bool operator==(const PickupAnalysis&) const = default;
    };

    // The tempo of the earliest tempo point when usable, else `tempo` when usable, else 120.
    double initialTempo() const;
    // `manualTempoBPM` when the tempo map is switched off and the manual tempo is usable.
    double effectiveInitialTempo() const;
    // The stored map, or one fixed point when the tempo map is switched off.
    std::vector<QVXTempoPoint> effectiveTempoMap() const;
    // Products that do not fit 64 bits give no pickup.
    PickupAnalysis pickupAnalysis() const;
    std::vector<QVXMeterPoint> meterMapWithPickup(bool keepUnrepresentable) const;
    bool pickupIsWithinOneSample() const;
    std::optional<std::int64_t> unrepresentablePickupTicks() const;
    // The depth of a depthDB pan law; writing none clears the pan law.
    std::optional<double> panLawDepthDB() const;
    void setPanLawDepthDB(std::optional<double> depth);
    // The first MIDI source whose id is exactly `id`.
    std::optional<QVXMIDISource> midiSource(std::string_view id) const;

    // ---- Audio clip visits ----

    // Every audio clip (track clips, playlists, audio alternatives, then non-MIDI pool
    // clips; members and takes at any depth), as copies, last pushed first.
    void forEachAudioClip(const std::function<void(const QVXNestedClip&)>& body) const;
    // Every audio clip in place, list by list, breadth first within a list. Changes the body
    // makes to a clip's members or take clips are replaced when the tree is put back.
    void updateEachAudioClip(const std::function<void(QVXNestedClip&)>& body);

    // ---- Source read issues and their notices ----

    // The issues whose pool clip (when they name one) the session still has.
    std::vector<QVXSourceReadIssue> liveSourceReadIssues() const;
    std::vector<QVXConversionNotice> sourceReadNotices() const;
    std::vector<QVXConversionNotice> sourceReadNotices(UserMessageTarget target) const;
    std::vector<QVXConversionNotice> poolReadFailureNotices() const;
    std::optional<QVXConversionNotice> poolReadFailureNotice(const std::string& source) const;
    // Everything the readers left to tell for `target`: the pool read failures, then the
    // read issues and insert read diagnostics of the session after the plug-in input passes.
    std::vector<QVXConversionNotice> readNotices(UserMessageTarget target) const;

    // ---- Pool-only and retained media (target: a format code such as "RPP") ----

    std::vector<QVXConversionNotice> poolOnlyMIDINotices(std::string_view target) const;
    std::vector<QVXPoolFile> poolOnlyAudioFiles() const;
    std::vector<QVXConversionNotice> poolOnlyAudioNotices(std::string_view target) const;
    std::vector<QVXConversionNotice> poolOnlyVideoNotices(std::string_view target) const;
    std::vector<QVXConversionNotice> poolOnlyMIDIFileNotices() const;
    std::vector<QVXConversionNotice> retainedItemNotices(
        const std::set<std::string>& keeping) const;
    std::vector<std::string> poolOnlyMIDIMessages(std::string_view target) const;
    std::vector<std::string> poolOnlyAudioMessages(std::string_view target) const;
    std::vector<std::string> poolOnlyVideoMessages(std::string_view target) const;

    // ---- Media names and identity checks ----

    // The lower-cased name, and without its extension too when that is an audio extension.
    static std::set<std::string> mediaNameKeys(std::string_view name);
    std::set<std::string> ambiguousAudioMediaNames() const;
    std::set<std::string> ambiguousVideoMediaNames() const;
    std::vector<std::string> poolNameCollisionProblems() const;
    std::vector<std::string> steinbergMediaIdentityProblems() const;
    std::vector<std::string> ptxMediaIdentityProblems() const;
    std::vector<std::string> mediaIdentityProblems(std::string_view target) const;
    // Throw QVXMediaIdentityError when there are problems.
    void validateMediaIdentity(std::string_view target) const;
    void validatePTXMediaIdentity() const;

    // ---- Take flattening, session notices, timebases ----

    std::vector<std::string> takeFlatteningNotes(std::string_view targetName) const;
    std::vector<std::string> offlineMediaNotices(std::string_view target) const;
    std::vector<std::string> samplerStateNotices(std::string_view target) const;
    std::vector<std::string> unmappedFrameRateTexts(std::string_view label) const;
    std::vector<QVXConversionNotice> frameRateNotices(UserMessageTarget target) const;
    std::vector<std::pair<std::int64_t, std::string>> tempoRampNotices(
        std::string_view target) const;

    // One report entry of a track whose timebase behaviour a target loses.
    struct TimebaseEntry {
        std::string track;
        std::string message;
        UserMessage presentation;

        bool operator==(const TimebaseEntry&) const = default;
    };
    std::vector<TimebaseEntry> validateTimebases(std::string_view target) const;

    // ---- Queries for targets ----

    std::vector<QVXFadeGeometry> crossfadeCurveGeometries() const;
    QVXSession removingSourceIssues(
        const std::unordered_set<QVXInsertReportOwner>& omittedInserts,
        const std::unordered_map<QVXSourceIssueCopy,
                                 std::vector<std::optional<QVXInsertReportOwner>>>& details) const;

    // ---- Duplicate pool names ----

    // The order in which clashing pool files keep their names: present on disk first, then
    // not declared offline, then pool position.
    struct DuplicateOrderKey {
        bool missing = false;
        bool declaredOffline = false;
        std::int64_t index = 0;

        auto operator<=>(const DuplicateOrderKey&) const = default;
    };
    DuplicateOrderKey duplicateOrderKey(std::int64_t poolFileIndex) const;
    // Gives every audio pool file that shares its display name with another source a new
    // name (base + "-" + n) and points the clips that play it at the new name.
    void disambiguateDuplicatePoolNames();

    // ---- Passes before a target writes ----

    // Removes the excluded tracks and repairs what pointed at them; returns the removed
    // selection owners.
    std::set<std::string> applyTrackExclusion(const TrackDataOptions& options);
    // The user's track-data switches applied to the whole session: excluded and skipped
    // tracks go first, then whatever a switched-off kind of data consists of is removed or
    // reset, and the pool is pruned last. Returns the removed selection owners. Never fails.
    std::set<std::string> applyTrackData(const TrackDataOptions& options);
    // The pool after filtering: clip rules on the pool clips and, with unused pool items
    // switched off, only the media some track still plays; with clips and media switched off,
    // no pool at all. `trimPathMaps` also narrows the path maps to the kept files. Source
    // read issues of pool clips that are gone are dropped. Never fails.
    void prunePool(const TrackDataOptions& options, bool trimPathMaps = false);
    // Keeps the pool files and MIDI sources that some track plays and drops every pool clip.
    void removeUnusedPoolItems(bool trimPathMaps);
    // Cuts shared crossfades to the media both clips have; lengths by pool id, in samples.
    void clampCrossfadesToMedia(const std::map<std::string, std::int64_t>& mediaLengths);
    // Leaves out clips whose source window starts at or past the end of their media.
    std::optional<QVXConversionNotice> omitClipsPastMediaEnd(
        const std::map<std::string, double>& mediaLengths);
};
MAVRELUND_FIELDS(QVXSession::Identity, trackID, direction, start, duration)
MAVRELUND_FIELDS(QVXSession::PickupAnalysis, tick, bar, num, denom, pickupTicks, pickupNum,
                 pickupDenom, unrepresentable, none)
MAVRELUND_FIELDS(QVXSession::TimebaseEntry, track, message, presentation)
MAVRELUND_FIELDS(QVXSession::DuplicateOrderKey, missing, declaredOffline, index)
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
