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

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// The whole session of the session model: everything a reader carries across from a source
// and everything a target writer needs. A plain value; copying a session copies all of it.
// The invariants (unique ids, bus graph, groups, timebases, value ranges) are enforced by
// the model validation before every write and after every read, not here; the passes over
// a session are free functions in the folders of the passes. It has no equality of its own
// (its pool files have none).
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

    // One report entry of a track whose timebase behaviour a target loses.
    struct TimebaseEntry {
        std::string track;
        std::string message;
        UserMessage presentation;

        bool operator==(const TimebaseEntry&) const = default;
    };

    // The order in which clashing pool files keep their names: present on disk first, then
    // not declared offline, then pool position.
    struct DuplicateOrderKey {
        bool missing = false;
        bool declaredOffline = false;
        std::int64_t index = 0;

        auto operator<=>(const DuplicateOrderKey&) const = default;
    };

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXSession();
    QVXSession(const QVXSession&);
    QVXSession(QVXSession&&) noexcept;
    QVXSession& operator=(const QVXSession&);
    QVXSession& operator=(QVXSession&&) noexcept;
    ~QVXSession();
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
