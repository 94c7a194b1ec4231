#include "core/trackdata/QVXTrackDataFilter.hpp"

#include "core/model/QVXMIDIClip.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXVideoClip.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/selection/QVXTrackSelectionGraph.hpp"
#include "core/trackdata/QVXPoolPruning.hpp"

#include <initializer_list>
#include <vector>

namespace mavrelund {

namespace {

void applyToClipOnly(QVXNestedClip& clip, const TrackDataOptions& options) {
    if (!options.clipGain) {
        clip.gainDB.reset();
        clip.gainBreakpoints.reset();
        clip.exactGainBreakpoints.reset();
    }
    if (!options.clipMute)
        clip.muted = false;
    if (!options.fadeSettings) {
        clip.fades.clear();
        clip.rppFadeInFields.reset();
        clip.rppFadeOutFields.reset();
        clip.rppFadeNewParameters.reset();
    }
    if (!options.clipColors) {
        clip.color.reset();
        clip.colorIntent.reset();
    }
}

void dropLanes(std::optional<QVXInactiveAutomation>& inactive,
               std::initializer_list<QVXAutomationLaneKind> kinds) {
    if (!inactive)
        return;
    for (const auto kind : kinds)
        inactive->lanes.erase(kind);
}

void dropIfEmpty(std::optional<QVXInactiveAutomation>& inactive) {
    if (inactive && inactive->lanes.empty())
        inactive.reset();
}

void applyToSend(QVXSend& send, const TrackDataOptions& options) {
    if (!options.mainRoutingAssignments)
        send.destinationBusId.reset();
    if (!options.sendVolumeAutomation) {
        send.volume.reset();
        send.volumeStatic.reset();
        dropLanes(send.inactiveAutomation, {QVXAutomationLaneKind::volume});
    }
    if (!options.sendPanAutomation) {
        send.pan.reset();
        send.panR.reset();
        send.panStaticL.reset();
        send.panStaticR.reset();
        send.panSourceState.reset();
        send.surround.reset();
        dropLanes(send.inactiveAutomation,
                  {QVXAutomationLaneKind::pan, QVXAutomationLaneKind::panR});
    }
    if (!options.sendMuteAutomation) {
        send.mute.reset();
        dropLanes(send.inactiveAutomation, {QVXAutomationLaneKind::mute});
    }
    dropIfEmpty(send.inactiveAutomation);
}

template <class Clip>
void applyToEach(std::vector<Clip>& clips, const TrackDataOptions& options) {
    for (auto& clip : clips)
        applyTrackData(clip, options);
}

void applyToClips(QVXTrack& track, const TrackDataOptions& options) {
    if (options.clipsAndMedia) {
        applyToEach(track.clips, options);
        for (auto& playlist : track.playlists)
            applyToEach(playlist.clips, options);
        applyToEach(track.midiClips, options);
        for (auto& playlist : track.midiPlaylists)
            applyToEach(playlist.clips, options);
    } else {
        track.clips.clear();
        track.midiClips.clear();
        for (auto& playlist : track.playlists)
            playlist.clips.clear();
        for (auto& playlist : track.midiPlaylists)
            playlist.clips.clear();
    }
    if (!track.alternatives)
        return;
    auto& alternatives = *track.alternatives;
    if (options.clipsAndMedia) {
        for (auto& payload : alternatives.audio)
            applyToEach(payload.clips, options);
        for (auto& payload : alternatives.midi)
            applyToEach(payload.clips, options);
        for (auto& payload : alternatives.video)
            applyToEach(payload.clips, options);
    } else {
        for (auto& payload : alternatives.audio)
            payload.clips.clear();
        for (auto& payload : alternatives.midi)
            payload.clips.clear();
        for (auto& payload : alternatives.video)
            payload.clips.clear();
    }
}

void applyToTrack(QVXTrack& track, const TrackDataOptions& options) {
    if (!options.mainVolumeAutomation) {
        track.volume.reset();
        track.volumeStatic.reset();
        track.midiVolume.reset();
        track.midiVolumeStatic.reset();
        track.midiLinkChannel.reset();
        dropLanes(track.inactiveAutomation,
                  {QVXAutomationLaneKind::volume, QVXAutomationLaneKind::midiVolume});
    }
    if (!options.mainPanAutomation) {
        track.pan.reset();
        track.panR.reset();
        track.panStaticL.reset();
        track.panStaticR.reset();
        track.panSourceState.reset();
        track.panStaticBesideLane = false;
        track.surroundPan.clear();
        dropLanes(track.inactiveAutomation,
                  {QVXAutomationLaneKind::pan, QVXAutomationLaneKind::panR});
    }
    if (!options.mainMuteAutomation) {
        track.mute.reset();
        track.muteStatic.reset();
        dropLanes(track.inactiveAutomation, {QVXAutomationLaneKind::mute});
    }
    dropIfEmpty(track.inactiveAutomation);

    if (!options.mainRoutingAssignments) {
        track.ownedBusId.reset();
        track.outputBusId.reset();
        track.output.reset();
        track.input.reset();
        track.inputBusId.reset();
        track.mainChannelCopy.reset();
        track.mainOutputDisconnected = false;
        track.inputDisconnected = false;
        track.extraOutputs.clear();
        track.extraOutputBusIds.clear();
        track.outputEdges.clear();
    }
    if (!options.sendRoutingAssignments)
        track.sends.clear();
    else
        for (auto& send : track.sends)
            applyToSend(send, options);

    if (!options.trackColors) {
        track.color.reset();
        track.colorIntent.reset();
    }
    if (!options.trackNotes)
        track.notes.clear();
    if (!options.soloState)
        track.solo = false;
    if (!options.soloSafe)
        track.soloSafe = false;

    applyToClips(track, options);

    if (!options.playlists) {
        std::erase_if(track.clips,
                      [](const QVXNestedClip& clip) { return clip.playlistName.has_value(); });
        track.playlists.clear();
        track.midiPlaylists.clear();
        track.playlistOrder.reset();
        track.activePlaylistIndex.reset();
    }
    if (!options.routingFolderNesting)
        track.childTrackIDs.clear();
}

}  // namespace

void applyTrackData(QVXNestedClip& clip, const TrackDataOptions& options) {
    // A work list rather than recursion: clip groups and takes nest as deep as the source
    // made them. Only scalar fields change, so the pointers into the tree stay valid.
    std::vector<QVXNestedClip*> work{&clip};
    while (!work.empty()) {
        QVXNestedClip* current = work.back();
        work.pop_back();
        applyToClipOnly(*current, options);
        for (auto& member : current->materialMembers)
            work.push_back(&member);
        if (current->alternatives)
            for (auto& take : current->alternatives->takes)
                work.push_back(&take.clip.get());
    }
}

void applyTrackData(QVXMIDIClip& clip, const TrackDataOptions& options) {
    if (!options.clipMute)
        clip.muted = false;
    if (!options.clipColors)
        clip.color.reset();
}

void applyTrackData(QVXVideoClip& clip, const TrackDataOptions& options) {
    if (options.fadeSettings || !clip.itemProperties)
        return;
    clip.itemProperties->fades.clear();
    clip.itemProperties->rppFadeInFields.reset();
    clip.itemProperties->rppFadeOutFields.reset();
    clip.itemProperties->rppFadeNewParameters.reset();
}

std::set<std::string> applyTrackData(QVXSession& session, const TrackDataOptions& options) {
    if (options.clipsAndMedia)
        applyToEach(session.videoClips, options);

    std::set<std::string> removed = applyTrackExclusion(session, options);

    for (auto& track : session.tracks)
        applyToTrack(track, options);

    if (!options.clipsAndMedia) {
        session.poolFiles.clear();
        session.midiSources.clear();
        session.videoClips.clear();
        session.audioAbsPaths.clear();
        session.pathOverrides.clear();
        session.mediaPathOverrides.clear();
    }
    if (!options.mainRoutingAssignments) {
        session.buses.clear();
        session.hardwarePaths.clear();
        session.hasRoutingData = false;
    } else if (!options.hardwareOutputBuses) {
        for (auto& bus : session.buses) {
            bus.isPhysicalOutput = false;
            bus.hwPathIndex.reset();
            bus.hwBindingName.reset();
            bus.deviceSlots.clear();
        }
        session.hardwarePaths.clear();
    }
    if (!options.trackMarkers) {
        session.markers.clear();
        session.markerLanes.clear();
    }
    if (!options.tempoMapAndTimeSignature) {
        session.tempoMap.clear();
        session.meterMap.clear();
        session.tempoMapEnabled.reset();
        session.manualTempoBPM.reset();
        session.tempo.reset();
    }

    prunePool(session, options, false);
    return removed;
}

}  // namespace mavrelund
