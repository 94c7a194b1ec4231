#include "catalog/preflight/RPPImportDefaults.hpp"

namespace mavrelund {

TrackDataOptions rppImportTrackDataOptions() {
    TrackDataOptions options;
    options.excludedTrackIDs.clear();
    options.clipsAndMedia = true;
    options.unusedPoolItems = false;
    options.clipGain = options.clipMute = options.fadeSettings = true;
    options.mainVolumeAutomation = options.mainPanAutomation = options.mainMuteAutomation = true;
    options.mainRoutingAssignments = true;
    options.sendVolumeAutomation = options.sendPanAutomation = options.sendMuteAutomation = true;
    options.sendRoutingAssignments = true;
    options.clipColors = options.trackColors = options.trackNotes = true;
    options.soloState = options.soloSafe = true;
    options.skipHiddenTracks = options.skipInactiveTracks = options.skipMutedTracks = false;
    options.monoCenterLFEParentSend = false;
    options.busColorsFromInput = true;
    options.hardwareOutputBuses = true;
    options.playlists = options.playlistsFromLanes = options.playlistsFromTakes = true;
    options.alternativesProjection = AlternativesProjection::versionsToPlaylists;
    options.trackMarkers = options.tempoMapAndTimeSignature = true;
    options.routingFolderNesting = true;
    options.setTrimOverlappingClips(true);
    options.setCreateExtraTracksForOverlappingClips(false);
    return options;
}

}  // namespace mavrelund
