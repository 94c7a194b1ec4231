#include "core/model/TrackDataOptions.hpp"

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONValue.hpp"

#include <array>
#include <utility>

namespace mavrelund {
namespace {

// The boolean switches that the dictionary carries under their own names. The two overlap
// switches are handled apart because of the rule between them.
struct SwitchKey {
    std::string_view key;
    bool TrackDataOptions::*member;
};

constexpr std::array<SwitchKey, 28> kSwitchKeys = {{
    {"clipsAndMedia", &TrackDataOptions::clipsAndMedia},
    {"unusedPoolItems", &TrackDataOptions::unusedPoolItems},
    {"clipGain", &TrackDataOptions::clipGain},
    {"clipMute", &TrackDataOptions::clipMute},
    {"fadeSettings", &TrackDataOptions::fadeSettings},
    {"mainVolumeAutomation", &TrackDataOptions::mainVolumeAutomation},
    {"mainPanAutomation", &TrackDataOptions::mainPanAutomation},
    {"mainMuteAutomation", &TrackDataOptions::mainMuteAutomation},
    {"sendVolumeAutomation", &TrackDataOptions::sendVolumeAutomation},
    {"sendPanAutomation", &TrackDataOptions::sendPanAutomation},
    {"sendMuteAutomation", &TrackDataOptions::sendMuteAutomation},
    {"clipColors", &TrackDataOptions::clipColors},
    {"trackColors", &TrackDataOptions::trackColors},
    {"trackNotes", &TrackDataOptions::trackNotes},
    {"soloState", &TrackDataOptions::soloState},
    {"soloSafe", &TrackDataOptions::soloSafe},
    {"skipHiddenTracks", &TrackDataOptions::skipHiddenTracks},
    {"skipInactiveTracks", &TrackDataOptions::skipInactiveTracks},
    {"skipMutedTracks", &TrackDataOptions::skipMutedTracks},
    {"monoCenterLFEParentSend", &TrackDataOptions::monoCenterLFEParentSend},
    {"busColorsFromInput", &TrackDataOptions::busColorsFromInput},
    {"hardwareOutputBuses", &TrackDataOptions::hardwareOutputBuses},
    {"playlists", &TrackDataOptions::playlists},
    {"playlistsFromLanes", &TrackDataOptions::playlistsFromLanes},
    {"playlistsFromTakes", &TrackDataOptions::playlistsFromTakes},
    {"trackMarkers", &TrackDataOptions::trackMarkers},
    {"tempoMapAndTimeSignature", &TrackDataOptions::tempoMapAndTimeSignature},
    {"routingFolderNesting", &TrackDataOptions::routingFolderNesting},
}};

bool isTrue(const std::map<std::string, bool>& switches, const std::string& key) {
    const auto found = switches.find(key);
    return found != switches.end() && found->second;
}

}  // namespace

TrackDataOverlapControls TrackDataOverlapControls::available(std::optional<DAWFormat> source,
                                                             DAWFormat target) {
    if (!source)
        return {};
    const DAWFormat s = *source;
    const bool a = s == DAWFormat::rpp && (target == DAWFormat::ptx || isSteinberg(target));
    const bool b = (isSteinberg(s) || s == DAWFormat::ptx) && target == DAWFormat::rpp;
    const bool c = isSteinberg(s) && target == DAWFormat::ptx;
    const bool d = s == DAWFormat::ptx && (isSteinberg(target) || target == DAWFormat::ptx);
    return {a || b || c || d, a || c};
}

TrackDataOptionsError::TrackDataOptionsError(Case errorCase, const std::string& text,
                                             std::string key)
    : Error(text), case_(errorCase), key_(std::move(key)) {}

TrackDataOptionsError TrackDataOptionsError::invalidJSON(std::string_view reason,
                                                         std::size_t offset) {
    return TrackDataOptionsError(Case::invalidJSON,
                                 "Track-data options are not valid JSON: " + std::string(reason) +
                                     " at byte " + std::to_string(offset),
                                 {});
}

TrackDataOptionsError TrackDataOptionsError::notAnObject() {
    return TrackDataOptionsError(
        Case::notAnObject,
        "Track-data options must be a JSON object of switch names and true or false", {});
}

TrackDataOptionsError TrackDataOptionsError::notABoolean(std::string key) {
    const std::string text = "Track-data option \"" + key + "\" must be true or false";
    return TrackDataOptionsError(Case::notABoolean, text, std::move(key));
}

TrackDataOptions::TrackDataOptions(
    bool clipsAndMedia, bool unusedPoolItems, bool clipGain, bool clipMute, bool fadeSettings,
    bool mainVolumeAutomation, bool mainPanAutomation, bool mainMuteAutomation,
    bool /*mainRoutingAssignments*/, bool sendVolumeAutomation, bool sendPanAutomation,
    bool sendMuteAutomation, bool /*sendRoutingAssignments*/, bool clipColors, bool trackColors,
    bool trackNotes, bool soloState, bool soloSafe, bool skipHiddenTracks, bool skipInactiveTracks,
    bool skipMutedTracks, bool hardwareOutputBuses, bool playlists, bool playlistsFromLanes,
    bool playlistsFromTakes, AlternativesProjection alternativesProjection, bool trackMarkers,
    bool tempoMapAndTimeSignature, bool routingFolderNesting, TrackDataOverlapControls overlap)
    : clipsAndMedia(clipsAndMedia),
      unusedPoolItems(unusedPoolItems),
      clipGain(clipGain),
      clipMute(clipMute),
      fadeSettings(fadeSettings),
      mainVolumeAutomation(mainVolumeAutomation),
      mainPanAutomation(mainPanAutomation),
      mainMuteAutomation(mainMuteAutomation),
      mainRoutingAssignments(true),
      sendVolumeAutomation(sendVolumeAutomation),
      sendPanAutomation(sendPanAutomation),
      sendMuteAutomation(sendMuteAutomation),
      sendRoutingAssignments(true),
      clipColors(clipColors),
      trackColors(trackColors),
      trackNotes(trackNotes),
      soloState(soloState),
      soloSafe(soloSafe),
      skipHiddenTracks(skipHiddenTracks),
      skipInactiveTracks(skipInactiveTracks),
      skipMutedTracks(skipMutedTracks),
      monoCenterLFEParentSend(false),
      busColorsFromInput(true),
      hardwareOutputBuses(hardwareOutputBuses),
      playlists(playlists),
      playlistsFromLanes(playlistsFromLanes),
      playlistsFromTakes(playlistsFromTakes),
      alternativesProjection(alternativesProjection),
      trackMarkers(trackMarkers),
      tempoMapAndTimeSignature(tempoMapAndTimeSignature),
      routingFolderNesting(routingFolderNesting),
      createExtraTracksForOverlappingClips(overlap.extra && !overlap.trim),
      trimOverlappingClips(overlap.trim) {}

TrackDataOptions TrackDataOptions::fromSwitches(const std::map<std::string, bool>& switches) {
    TrackDataOptions options;
    for (const SwitchKey& entry : kSwitchKeys) {
        const auto found = switches.find(std::string(entry.key));
        if (found != switches.end())
            options.*entry.member = found->second;
    }
    options.alternativesProjection = isTrue(switches, "takesToTracks")
                                         ? AlternativesProjection::takesToPlaylists
                                         : AlternativesProjection::versionsToPlaylists;
    if (isTrue(switches, "alternativesOff"))
        options.alternativesProjection = AlternativesProjection::off;

    const auto trim = switches.find("trimOverlappingClips");
    options.trimOverlappingClips = trim == switches.end() || trim->second;
    options.createExtraTracksForOverlappingClips =
        isTrue(switches, "createExtraTracksForOverlappingClips") && !options.trimOverlappingClips;
    return options;
}

TrackDataOptions TrackDataOptions::fromOptionsJSON(std::string_view json) {
    JSONValue document;
    try {
        document = JSONReader::parse(json);
    } catch (const JSONReadError& error) {
        throw TrackDataOptionsError::invalidJSON(error.reason, error.offset);
    }
    const JSONObject* object = document.getObject();
    if (object == nullptr)
        throw TrackDataOptionsError::notAnObject();
    std::map<std::string, bool> switches;
    for (const auto& [key, value] : *object) {
        const bool* flag = value.getBool();
        if (flag == nullptr)
            throw TrackDataOptionsError::notABoolean(key);
        switches[key] = *flag;
    }
    return fromSwitches(switches);
}

TrackDataOptions TrackDataOptions::effective(std::optional<DAWFormat> source,
                                             DAWFormat target) const {
    const TrackDataOverlapControls controls = TrackDataOverlapControls::available(source, target);
    TrackDataOptions narrowed = *this;
    narrowed.trimOverlappingClips = controls.trim && trimOverlappingClips;
    narrowed.createExtraTracksForOverlappingClips =
        controls.extra && !narrowed.trimOverlappingClips && createExtraTracksForOverlappingClips;
    return narrowed;
}

}  // namespace mavrelund
