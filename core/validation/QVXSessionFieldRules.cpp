#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXTrackTree.hpp"
#include "core/validation/QVXValidationSupport.hpp"

#include "platform/CheckedArithmetic.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund::QVXModelValidation {

using detail::isFinite;

namespace {

constexpr const char* kPositiveReason = "must be greater than zero";
constexpr const char* kNotNegativeReason = "must not be negative";
constexpr const char* kFiniteReason = "must be finite";

void requirePositive(std::int64_t value, const std::string& path) {
    if (value <= 0)
        failInvalid(path, kPositiveReason);
}

void requireNotNegative(const std::optional<std::int64_t>& value, const std::string& path) {
    if (value && *value < 0)
        failInvalid(path, kNotNegativeReason);
}

void validateFrameRate(const std::optional<QVXFrameRate>& rate, const std::string& path) {
    if (!rate)
        return;
    requirePositive(rate->num, path + ".num");
    requirePositive(rate->den, path + ".den");
}

void requireFinitePositive(const std::optional<double>& value, const std::string& path) {
    if (!value)
        return;
    if (!isFinite(*value))
        failInvalid(path, kFiniteReason);
    if (!(*value > 0.0))
        failInvalid(path, kPositiveReason);
}

void validateSessionScalars(const QVXSession& session) {
    requirePositive(session.sampleRate, "$.session.sampleRate");
    if (session.rppDefaultPitchMode) {
        const auto& mode = *session.rppDefaultPitchMode;
        for (std::size_t i = 0; i < mode.size(); ++i) {
            if (!isFinite(mode[i]))
                failInvalid(elementPath("$.session.rppDefaultPitchMode", i), kFiniteReason);
        }
    }
    if (session.bitDepth)
        requirePositive(*session.bitDepth, "$.session.bitDepth");
    validateFrameRate(session.frameRate, "$.session.frameRate");
    validateFrameRate(session.feetFramesRate, "$.session.feetFramesRate");
    if (session.videoFormat) {
        const QVXVideoFormat& format = *session.videoFormat;
        if (format.width < 0 || format.height < 0)
            failInvalid("$.session.videoFormat", "geometry must not be negative");
        requirePositive(format.numerator, "$.session.videoFormat.num");
        requirePositive(format.denominator, "$.session.videoFormat.den");
    }
    if (session.panLaw && session.panLaw->kind == QVXSessionPanLaw::Kind::depthDB &&
        !isFinite(session.panLaw->depth))
        failInvalid("$.session.panDepthDB", kFiniteReason);
    if (session.lengthSeconds) {
        if (!isFinite(*session.lengthSeconds))
            failInvalid("$.session.lengthSeconds", kFiniteReason);
        if (*session.lengthSeconds < 0.0)
            failInvalid("$.session.lengthSeconds", kNotNegativeReason);
    }
    if (session.mainTimeScale && (*session.mainTimeScale < 0 || *session.mainTimeScale > 4))
        failInvalid("$.session.mainTimeScale", "must be in 0...4");
    // The master level has no silence sentinel: negative infinity fails here.
    if (session.masterVolumeDb && !isFinite(*session.masterVolumeDb))
        failInvalid("$.session.masterVolumeDb", kFiniteReason);
    if (session.startTcSeconds && !isFinite(*session.startTcSeconds))
        failInvalid("$.session.startTcSeconds", kFiniteReason);
    requireFinitePositive(session.tempo, "$.session.tempo");
    requireFinitePositive(session.manualTempoBPM, "$.session.manualTempoBPM");
}

void validateTimeline(const QVXSession& session) {
    for (std::size_t i = 0; i < session.tempoMap.size(); ++i) {
        const QVXTempoPoint& point = session.tempoMap[i];
        const std::string path = elementPath("$.session.tempoMap", i);
        if (point.tick < 0)
            failInvalid(path + ".tick", kNotNegativeReason);
        if (!isFinite(point.bpm))
            failInvalid(path + ".bpm", kFiniteReason);
        if (!(point.bpm > 0.0))
            failInvalid(path + ".bpm", kPositiveReason);
    }
    for (std::size_t i = 0; i < session.meterMap.size(); ++i) {
        const QVXMeterPoint& point = session.meterMap[i];
        const std::string path = elementPath("$.session.meterMap", i);
        if (point.tick < 0)
            failInvalid(path + ".tick", kNotNegativeReason);
        requirePositive(point.bar, path + ".bar");
        requirePositive(point.num, path + ".num");
        requirePositive(point.denom, path + ".denom");
    }
}

bool isNonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

void validateHardwarePath(const QVXHardwarePath& hardwarePath, const std::string& path) {
    using State = QVXHardwarePort::State;
    if (hardwarePath.ports) {
        const auto& ports = *hardwarePath.ports;
        for (std::size_t j = 0; j < ports.size(); ++j) {
            const QVXHardwarePort& port = ports[j];
            if (port.state == State::connected) {
                if (!isNonEmpty(port.deviceID) || !isNonEmpty(port.portName))
                    failInvalid(elementPath(path + ".ports", j),
                                "connected port requires exact nonempty identity and name");
            } else if (port.deviceID || port.portName) {
                failInvalid(elementPath(path + ".ports", j),
                            "unknown/disconnected port cannot declare a connected identity");
            }
        }
    }
    for (std::size_t j = 0; j < hardwarePath.channels.size(); ++j)
        requirePositive(hardwarePath.channels[j], elementPath(path + ".channels", j));
}

}  // namespace

void validateBusFields(const QVXBus& bus, const std::string& path) {
    if (bus.id)
        requirePositive(*bus.id, path + ".id");
    if (bus.parentBusId)
        requirePositive(*bus.parentBusId, path + ".parentBusId");
    if (bus.channels < 0)
        failInvalid(path + ".channels", kNotNegativeReason);
    requireNotNegative(bus.hwPathIndex, path + ".hwPathIndex");
    for (std::size_t j = 0; j < bus.deviceSlots.size(); ++j)
        requirePositive(bus.deviceSlots[j], elementPath(path + ".deviceSlots", j));
}

void validatePoolFileFields(const QVXPoolFile& file, const std::string& path) {
    requireNotNegative(file.durationFrames, path + ".durationFrames");
    requireNotNegative(file.durationSamples, path + ".durationSamples");
    requireNotNegative(file.fileFrameCountHint, path + ".fileFrameCountHint");
    if (file.channelsHint)
        requirePositive(*file.channelsHint, path + ".channelsHint");
}

void validateMarkerFields(const QVXMarker& marker, const std::string& path) {
    requireNotNegative(marker.number, path + ".number");
    const bool isRange = marker.kind == "range";
    if (!isRange && marker.kind != "marker")
        failInvalid(path + ".kind", "must be marker or range");
    if (isRange && !marker.end)
        failInvalid(path + ".end", "is required for a range marker");
    if (!isRange && marker.end)
        failInvalid(path + ".end", "is only valid for a range marker kind");
    if (isRange && *marker.end <= marker.position)
        failInvalid(path + ".end", "must follow the range start");
    if (marker.endTickPosition) {
        if (!marker.tickPosition)
            failInvalid(path + ".endTickPosition", "requires tickPosition");
        if (*marker.endTickPosition <= *marker.tickPosition)
            failInvalid(path + ".endTickPosition", "must follow tickPosition");
    }
}

void validateVideoClipFields(const QVXVideoClip& clip, const std::string& path) {
    requireNotNegative(clip.sourceInFrames, path + ".sourceInFrames");
    requireNotNegative(clip.sourceInSamples, path + ".sourceInSamples");
    requireNotNegative(clip.durationFrames, path + ".durationFrames");
    requireNotNegative(clip.durationSamples, path + ".durationSamples");
    const auto requireEndFits = [&](std::int64_t start, std::int64_t duration, const char* member) {
        if (!checkedAdd(start, duration))
            failInvalid(memberPath(path, member),
                        "end position exceeds the supported integer range");
    };
    requireEndFits(clip.timelineStartFrames, clip.durationFrames, "timelineStartFrames");
    requireEndFits(clip.timelineStartSamples, clip.durationSamples, "timelineStartSamples");
    requireEndFits(clip.sourceInFrames, clip.durationFrames, "sourceInFrames");
    requireEndFits(clip.sourceInSamples, clip.durationSamples, "sourceInSamples");
}

void validateSessionFields(const QVXSession& session) {
    validateSessionScalars(session);
    validateTimeline(session);
    for (std::size_t i = 0; i < session.masterInserts.size(); ++i)
        validateInsertFields(session.masterInserts[i], elementPath("$.session.masterInserts", i),
                             false);
    for (std::size_t i = 0; i < session.buses.size(); ++i)
        validateBusFields(session.buses[i], elementPath("$.session.buses", i));
    for (std::size_t i = 0; i < session.poolFiles.size(); ++i)
        validatePoolFileFields(session.poolFiles[i], elementPath("$.session.poolFiles", i));
    for (std::size_t i = 0; i < session.poolClips.size(); ++i)
        validateClipFields(session.poolClips[i].clip,
                           elementPath("$.session.poolClips", i) + ".clip");
    for (std::size_t i = 0; i < session.markers.size(); ++i)
        validateMarkerFields(session.markers[i], elementPath("$.session.markers", i));
    for (std::size_t i = 0; i < session.hardwarePaths.size(); ++i)
        validateHardwarePath(session.hardwarePaths[i], elementPath("$.session.hardwarePaths", i));
    for (std::size_t i = 0; i < session.videoClips.size(); ++i)
        validateVideoClipFields(session.videoClips[i], elementPath("$.session.videoClips", i));
    for (std::size_t i = 0; i < session.tracks.size(); ++i)
        validateTrackFields(session.tracks[i], elementPath("$.session.tracks", i));
}

void validateForEncoding(const QVXSession& session) {
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> children;
    ids.reserve(session.tracks.size());
    children.reserve(session.tracks.size());
    for (const QVXTrack& track : session.tracks) {
        ids.push_back(track.id);
        children.push_back(track.childTrackIDs);
    }
    const TrackIndex trackIndex = trackIndexByID(ids);
    validateFolderTree(ids, children);
    validateVideoClipOwners(session, trackIndex);
    validateInsertDiagnosticOwners(session, trackIndex);
    validateSessionFields(session);
}

}  // namespace mavrelund::QVXModelValidation
