#include "core/geometry/WarpValidation.hpp"
#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"

#include <cstddef>
#include <cstdint>

namespace mavrelund::QVXModelValidation {

using detail::isFinite;

namespace {

template <class Point>
bool hasPoints(const std::optional<std::vector<Point>>& lane) {
    return lane && !lane->empty();
}

void requirePanStatic(const std::optional<std::int64_t>& value, const std::string& path) {
    if (value && (*value < -100 || *value > 100))
        failInvalid(path, "must be in -100...100");
}

void requirePositiveID(const std::optional<std::int64_t>& id, const std::string& path) {
    if (id && *id <= 0)
        failInvalid(path, "must be greater than zero");
}

}  // namespace

void validateSendFields(const QVXSend& send, const std::string& path) {
    validatePluginInputEndpoint(send.destinationPluginInput, path + ".destinationPluginInput");
    if (send.destinationPluginInput) {
        if (send.destinationBusId || !send.bus.empty())
            failInvalid(path,
                        "plug-in input sends require an empty bus name and no destination bus ID");
    } else {
        requirePositiveID(send.destinationBusId, path + ".destinationBusId");
    }
    if (send.slot && (*send.slot < 0 || *send.slot > 9))
        failInvalid(path + ".slot", "must be in 0...9");
    validateGainLane(send.volume, path + ".volume");
    if (send.volumeStatic)
        validateGainDb(*send.volumeStatic, path + ".volumeStatic");
    requirePanStatic(send.panStaticL, path + ".panStaticL");
    requirePanStatic(send.panStaticR, path + ".panStaticR");
    validateFlatPanSourceState(send.panSourceState, path + ".panSourceState");
    // A send has no MIDI volume lane, so an inactive midiVolume lane never has points.
    const LanesWithPoints lanes = {
        {QVXAutomationLaneKind::volume, hasPoints(send.volume)},
        {QVXAutomationLaneKind::mute, hasPoints(send.mute)},
        {QVXAutomationLaneKind::pan, hasPoints(send.pan)},
        {QVXAutomationLaneKind::panR, hasPoints(send.panR)},
    };
    validateInactiveAutomation(send.inactiveAutomation, lanes, path + ".inactiveAutomation");
    if (send.panSourceState && send.surround)
        failInvalid(path + ".panSourceState",
                    "flat source knots cannot duplicate a surround owner");
    validatePanLane(send.pan, "pan", path);
    validatePanLane(send.panR, "panR", path);
    validateSendSurroundScope(send.surround, path + ".surround");
    validateSurroundPanFields(send.surround, path + ".surround");
}

void validateTrackFields(const QVXTrack& track, const std::string& path) {
    validateSurroundSlotOwners(track, path);
    if (track.stretchAlgorithm)
        validateStretchAlgorithm(path + ".stretchAlgorithm", *track.stretchAlgorithm);
    validateOutputConnections(track, path);
    if (track.mainOutputDisconnected && track.output)
        failInvalid(path + ".mainOutputDisconnected", "cannot be true when output is assigned");
    if (track.inputDisconnected && (track.input || track.inputBusId))
        failInvalid(path + ".inputDisconnected", "cannot be true when input is assigned");
    requirePositiveID(track.ownedBusId, path + ".ownedBusId");
    requirePositiveID(track.outputBusId, path + ".outputBusId");
    requirePositiveID(track.inputBusId, path + ".inputBusId");
    if (track.panLaw && track.panLaw->kind == QVXTrackPanLaw::Kind::depthDB &&
        !isFinite(track.panLaw->depth))
        failInvalid(path + ".panLaw.depthDB", "must be finite");
    validateGainLane(track.volume, path + ".volume");
    if (track.volumeStatic)
        validateGainDb(*track.volumeStatic, path + ".volumeStatic");
    if (track.midiVolume) {
        for (std::size_t k = 0; k < track.midiVolume->size(); ++k) {
            const double value = (*track.midiVolume)[k].value;
            if (!(value >= -1.0 && value <= 127.0))
                failInvalid(elementPath(path + ".midiVolume", k) + "[1]", "must be in -1...127");
        }
    }
    if (track.midiVolumeStatic) {
        validateMIDIVolumeValue(track.midiVolumeStatic->value, path + ".midiVolumeStatic.value");
        const auto& anchor = track.midiVolumeStatic->steinbergAnchor;
        if (anchor && !isFinite(*anchor))
            failInvalid(path + ".midiVolumeStatic.steinbergAnchor", "must be finite");
    }
    validatePanLane(track.pan, "pan", path);
    validatePanLane(track.panR, "panR", path);
    validateFlatPanSourceState(track.panSourceState, path + ".panSourceState");
    if (track.panSourceState && !track.surroundPan.empty())
        failInvalid(path + ".panSourceState",
                    "flat source knots cannot duplicate a surround owner");
    const LanesWithPoints lanes = {
        {QVXAutomationLaneKind::volume, hasPoints(track.volume)},
        {QVXAutomationLaneKind::mute, hasPoints(track.mute)},
        {QVXAutomationLaneKind::midiVolume, hasPoints(track.midiVolume)},
        {QVXAutomationLaneKind::pan, hasPoints(track.pan)},
        {QVXAutomationLaneKind::panR, hasPoints(track.panR)},
    };
    validateInactiveAutomation(track.inactiveAutomation, lanes, path + ".inactiveAutomation");
    requirePanStatic(track.panStaticL, path + ".panStaticL");
    requirePanStatic(track.panStaticR, path + ".panStaticR");
    if (track.midiChannel && (*track.midiChannel < 1 || *track.midiChannel > 16))
        failInvalid(path + ".midiChannel", "must be in 1...16");
    if (track.midiLinkChannel && (*track.midiLinkChannel < -1 || *track.midiLinkChannel > 16))
        failInvalid(path + ".midiLinkChannel", "must be in -1...16");
    if (track.activePlaylistIndex && *track.activePlaylistIndex < 0)
        failInvalid(path + ".activePlaylistIndex", "must not be negative");
    for (std::size_t k = 0; k < track.inserts.size(); ++k)
        validateInsertFields(track.inserts[k], elementPath(path + ".inserts", k), false);
    for (std::size_t k = 0; k < track.clips.size(); ++k)
        validateClipFields(track.clips[k], elementPath(path + ".clips", k));
    for (std::size_t p = 0; p < track.playlists.size(); ++p) {
        const std::string playlistPath = elementPath(path + ".playlists", p) + ".clips";
        const auto& clips = track.playlists[p].clips;
        for (std::size_t k = 0; k < clips.size(); ++k)
            validateClipFields(clips[k], elementPath(playlistPath, k));
    }
    for (std::size_t k = 0; k < track.sends.size(); ++k)
        validateSendFields(track.sends[k], elementPath(path + ".sends", k));
    for (std::size_t k = 0; k < track.surroundPan.size(); ++k)
        validateSurroundPanFields(track.surroundPan[k], elementPath(path + ".surroundPan", k));
}

}  // namespace mavrelund::QVXModelValidation
