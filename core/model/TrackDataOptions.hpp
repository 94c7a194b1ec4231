#pragma once

#include "core/model/DAWFormat.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/Error.hpp"
#include "platform/FieldList.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace mavrelund {

// How track versions and takes of the source become playlists in the target.
enum class AlternativesProjection {
    // Track versions become playlists.
    versionsToPlaylists,
    // Takes become playlists; track versions become tracks of their own.
    takesToPlaylists,
    // Alternatives are not projected.
    off,
};
MAVRELUND_ENUM_RAW(AlternativesProjection,
                   {AlternativesProjection::versionsToPlaylists, "versionsToPlaylists"},
                   {AlternativesProjection::takesToPlaylists, "takesToPlaylists"},
                   {AlternativesProjection::off, "off"})

// The two overlapping-clip switches: which of them a format pair offers, or the user's
// choice of them.
struct TrackDataOverlapControls {
    bool trim = false;
    bool extra = false;

    // The switches that converting from `source` to `target` offers; a source of unknown
    // format offers neither.
    static TrackDataOverlapControls available(std::optional<DAWFormat> source, DAWFormat target);

    bool operator==(const TrackDataOverlapControls&) const = default;
};
MAVRELUND_FIELDS(TrackDataOverlapControls, trim, extra)

// A `--options` text that is not a JSON object of switch names and booleans.
class TrackDataOptionsError final : public Error {
  public:
    enum class Case { invalidJSON, notAnObject, notABoolean };

    // `reason` and `offset` are the JSON reader's.
    static TrackDataOptionsError invalidJSON(std::string_view reason, std::size_t offset);
    static TrackDataOptionsError notAnObject();
    static TrackDataOptionsError notABoolean(std::string key);

    Case errorCase() const { return case_; }
    // `notABoolean` only: the member whose value is not true or false.
    const std::string& key() const { return key_; }

  private:
    TrackDataOptionsError(Case errorCase, const std::string& text, std::string key);

    Case case_;
    std::string key_;
};

// Which kinds of track data cross over in a conversion. A default-made value holds the
// defaults that an empty switch dictionary gives.
//
// Routing assignments are always carried: every value made here has both routing switches
// true. Trimming overlapping clips wins over extra tracks for them: the two are never both
// on, which is why they are only reachable through their accessors.
struct TrackDataOptions {
    TrackDataOptions() = default;
    // The switch initializer. The two routing switches are stored true whatever is passed;
    // `monoCenterLFEParentSend` is false and `busColorsFromInput` true; `overlap` gives the
    // user's trim and extra-tracks choice, trimming winning.
    TrackDataOptions(bool clipsAndMedia, bool unusedPoolItems, bool clipGain, bool clipMute,
                     bool fadeSettings, bool mainVolumeAutomation, bool mainPanAutomation,
                     bool mainMuteAutomation, bool mainRoutingAssignments,
                     bool sendVolumeAutomation, bool sendPanAutomation, bool sendMuteAutomation,
                     bool sendRoutingAssignments, bool clipColors, bool trackColors,
                     bool trackNotes, bool soloState, bool soloSafe, bool skipHiddenTracks,
                     bool skipInactiveTracks, bool skipMutedTracks, bool hardwareOutputBuses,
                     bool playlists, bool playlistsFromLanes, bool playlistsFromTakes,
                     AlternativesProjection alternativesProjection, bool trackMarkers,
                     bool tempoMapAndTimeSignature, bool routingFolderNesting,
                     TrackDataOverlapControls overlap);

    // Identities of source tracks left out of the conversion.
    std::set<TextKey> excludedTrackIDs;
    bool clipsAndMedia = true;
    bool unusedPoolItems = false;
    bool clipGain = true;
    bool clipMute = true;
    bool fadeSettings = true;
    bool mainVolumeAutomation = true;
    bool mainPanAutomation = true;
    bool mainMuteAutomation = true;
    bool mainRoutingAssignments = true;
    bool sendVolumeAutomation = true;
    bool sendPanAutomation = true;
    bool sendMuteAutomation = true;
    bool sendRoutingAssignments = true;
    bool clipColors = true;
    bool trackColors = true;
    bool trackNotes = true;
    bool soloState = true;
    bool soloSafe = true;
    bool skipHiddenTracks = false;
    bool skipInactiveTracks = false;
    bool skipMutedTracks = false;
    // Route qualifying mono content to the parent's centre or LFE channel.
    bool monoCenterLFEParentSend = false;
    bool busColorsFromInput = true;
    bool hardwareOutputBuses = true;
    bool playlists = true;
    bool playlistsFromLanes = true;
    bool playlistsFromTakes = true;
    AlternativesProjection alternativesProjection = AlternativesProjection::versionsToPlaylists;
    bool trackMarkers = true;
    bool tempoMapAndTimeSignature = true;
    bool routingFolderNesting = true;

    bool getCreateExtraTracksForOverlappingClips() const {
        return createExtraTracksForOverlappingClips;
    }
    // Stays off while trimming is on.
    void setCreateExtraTracksForOverlappingClips(bool value) {
        createExtraTracksForOverlappingClips = value && !trimOverlappingClips;
    }
    bool getTrimOverlappingClips() const { return trimOverlappingClips; }
    // Turning trimming on turns extra tracks off; turning it off leaves them alone.
    void setTrimOverlappingClips(bool value) {
        trimOverlappingClips = value;
        if (value)
            createExtraTracksForOverlappingClips = false;
    }

    // Builds the switches from a dictionary of named booleans; absent keys take their
    // defaults, unknown keys are ignored. Keys match exactly.
    static TrackDataOptions fromSwitches(const std::map<std::string, bool>& switches);
    // The same from the JSON text of a `--options` argument, which must be one object whose
    // every value is true or false. Throws TrackDataOptionsError otherwise.
    static TrackDataOptions fromOptionsJSON(std::string_view json);

    // A copy narrowed to the overlap switches that converting from `source` to `target`
    // offers.
    TrackDataOptions effective(std::optional<DAWFormat> source, DAWFormat target) const;

    bool operator==(const TrackDataOptions&) const = default;

  private:
    MAVRELUND_FIELDS_FRIEND(TrackDataOptions);

    bool createExtraTracksForOverlappingClips = false;
    bool trimOverlappingClips = true;
};
MAVRELUND_FIELDS(TrackDataOptions, excludedTrackIDs, clipsAndMedia, unusedPoolItems, clipGain,
                 clipMute, fadeSettings, mainVolumeAutomation, mainPanAutomation,
                 mainMuteAutomation, mainRoutingAssignments, sendVolumeAutomation,
                 sendPanAutomation, sendMuteAutomation, sendRoutingAssignments, clipColors,
                 trackColors, trackNotes, soloState, soloSafe, skipHiddenTracks, skipInactiveTracks,
                 skipMutedTracks, monoCenterLFEParentSend, busColorsFromInput, hardwareOutputBuses,
                 playlists, playlistsFromLanes, playlistsFromTakes, alternativesProjection,
                 trackMarkers, tempoMapAndTimeSignature, routingFolderNesting,
                 createExtraTracksForOverlappingClips, trimOverlappingClips)

}  // namespace mavrelund
