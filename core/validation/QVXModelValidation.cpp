#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXTrackTree.hpp"
#include "core/validation/QVXValidationSupport.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/text/TextWhitespace.hpp"

#include <unordered_set>

namespace mavrelund::QVXModelValidation {
namespace {

const std::string sessionPath = "$.session";
const std::string tracksPath = "$.session.tracks";

void validateGroups(const QVXSession& session, const TrackIndex& trackIndex) {
    const std::string groupsPath = "$.session.groups";
    const std::string ordinalReason = "group slot ordinal outside 0...63";
    std::unordered_set<TextKey> groupIDs;
    for (std::size_t i = 0; i < session.groups.size(); ++i) {
        const QVXGroup& group = session.groups[i];
        const std::string g = elementPath(groupsPath, i);
        if (group.id && (group.id->empty() || !groupIDs.insert(TextKey(*group.id)).second))
            failInvalid(g + ".id", "empty or duplicate group identity");

        std::unordered_set<std::int64_t> memberTracks;
        for (std::size_t j = 0; j < group.members.size(); ++j) {
            const auto found = trackIndex.find(TextKey(group.members[j].trackID));
            if (found == trackIndex.end() || !memberTracks.insert(found->second).second) {
                failInvalid(elementPath(g + ".members", j) + ".trackID",
                            "missing or repeated group member identity");
            }
        }
        if (group.vcaTrackID && !contains(trackIndex, *group.vcaTrackID))
            failInvalid(g + ".vcaTrackID", "missing VCA track identity");
        for (const auto& [control, ordinals] : group.slotControls) {
            if (!areGroupSlotOrdinalsInRange(ordinals))
                failInvalid(memberPath(g + ".slotControls", toRaw(control)), ordinalReason);
        }
    }
    if (session.groupGlobals) {
        for (const auto& [control, ordinals] : session.groupGlobals->slotControls) {
            if (!areGroupSlotOrdinalsInRange(ordinals)) {
                failInvalid(memberPath("$.session.groupGlobals.slotControls", toRaw(control)),
                            ordinalReason);
            }
        }
    }
}

PoolFileIdentities validatePoolFileIdentities(const QVXSession& session) {
    PoolFileIdentities identities;
    for (std::size_t i = 0; i < session.poolFiles.size(); ++i) {
        const std::optional<std::string>& id = session.poolFiles[i].id;
        if (!id)
            continue;
        const std::string path = elementPath("$.session.poolFiles", i) + ".id";
        if (Text::isBlank(*id))
            failInvalid(path, "must not be empty");
        if (!identities.insert(TextKey(*id)).second)
            failInvalid(path, "must be unique within session.poolFiles");
    }
    return identities;
}

void validateVideoClipPoolReferences(const QVXSession& session,
                                     const PoolFileIdentities& poolFileIDs) {
    for (std::size_t i = 0; i < session.videoClips.size(); ++i) {
        const std::optional<std::string>& poolID = session.videoClips[i].sourcePoolID;
        const std::string path = elementPath("$.session.videoClips", i) + ".sourcePoolID";
        if (!poolID)
            failMissing(path);
        if (Text::isBlank(*poolID))
            failInvalid(path, "must not be empty");
        if (!poolFileIDs.contains(TextKey(*poolID)))
            failInvalid(path, "does not resolve to session.poolFiles");
    }
}

void validatePoolClips(const QVXSession& session, const PoolFileIdentities& poolFileIDs) {
    std::unordered_set<TextKey> poolClipIDs;
    for (std::size_t i = 0; i < session.poolClips.size(); ++i) {
        const QVXPoolClip& poolClip = session.poolClips[i];
        const std::string p = elementPath("$.session.poolClips", i);
        if (poolClip.id.empty() || !poolClipIDs.insert(TextKey(poolClip.id)).second)
            failInvalid(p + ".id", "must be non-empty and unique within session.poolClips");
        if (!poolClip.midi) {
            validateClipSourceAndTakes(poolClip.clip, p + ".clip", poolFileIDs);
        } else if (poolClip.clip.sourcePoolID || poolClip.clip.sourceFile ||
                   poolClip.clip.alternatives) {
            failInvalid(p + ".clip",
                        "MIDI pool clips must not carry audio source references or takes");
        }
    }
}

void validatePerTrack(const QVXSession& session, const TrackIndex& trackIndex,
                      const BusIndex& busIndex, const MIDISourceIndex& midiSourceIndex) {
    BusOwners busOwners;
    InsertSlotCache insertSlots;
    for (std::size_t t = 0; t < session.tracks.size(); ++t) {
        const QVXTrack& track = session.tracks[t];
        const std::string q = elementPath(tracksPath, t);
        validateSurroundSlotOwners(track, q);
        validateOutputConnections(track, q);
        validateTrackRouting(session, t, q, busIndex, busOwners);
        validateInsertChain(track.inserts, track.steinbergInsertRack, q + ".inserts");
        validateUnresolvedInsertOwner(track, q);
        for (std::size_t k = 0; k < track.surroundPan.size(); ++k) {
            validateSurroundProvenance(track.surroundPan[k], elementPath(q + ".surroundPan", k));
        }
        validateTrackSends(session, t, q, trackIndex, insertSlots);

        validateMIDIClipWindows(track.midiClips, q + ".midiClips", midiSourceIndex, session);
        if (track.alternatives) {
            for (std::size_t j = 0; j < track.alternatives->midi.size(); ++j) {
                validateMIDIClipWindows(track.alternatives->midi[j].clips,
                                        elementPath(q + ".alternatives.midi", j) + ".clips",
                                        midiSourceIndex, session);
            }
        }
        for (std::size_t j = 0; j < track.midiPlaylists.size(); ++j) {
            validateMIDIClipWindows(track.midiPlaylists[j].clips,
                                    elementPath(q + ".midiPlaylists", j) + ".clips",
                                    midiSourceIndex, session);
        }
    }
}

}  // namespace

bool areGroupSlotOrdinalsInRange(const std::set<std::int64_t>& ordinals) {
    for (const std::int64_t ordinal : ordinals) {
        if (static_cast<std::uint64_t>(ordinal) > 63)
            return false;
    }
    return true;
}

bool containsNonPrintableASCII(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            return true;
    }
    return false;
}

void validateVideoClipOwners(const QVXSession& session, const TrackIndex& trackIndex) {
    for (std::size_t i = 0; i < session.videoClips.size(); ++i) {
        if (!contains(trackIndex, session.videoClips[i].trackID)) {
            failInvalid(elementPath("$.session.videoClips", i) + ".trackID",
                        "does not resolve to a session track owner");
        }
    }
    for (std::size_t t = 0; t < session.tracks.size(); ++t) {
        const QVXTrack& track = session.tracks[t];
        if (!track.alternatives)
            continue;
        for (std::size_t j = 0; j < track.alternatives->video.size(); ++j) {
            const std::vector<QVXVideoClip>& clips = track.alternatives->video[j].clips;
            for (std::size_t k = 0; k < clips.size(); ++k) {
                if (!sameText(clips[k].trackID, track.id)) {
                    failInvalid(
                        elementPath(
                            elementPath(elementPath(tracksPath, t) + ".alternatives.video", j) +
                                ".clips",
                            k) +
                            ".trackID",
                        "does not match its containing track owner");
                }
            }
        }
    }
}

void validateInsertDiagnosticOwners(const QVXSession& session, const TrackIndex& trackIndex) {
    for (std::size_t i = 0; i < session.sourceInsertReadDiagnostics.size(); ++i) {
        const std::optional<std::string>& trackID = session.sourceInsertReadDiagnostics[i].trackID;
        if (trackID && !contains(trackIndex, *trackID)) {
            failInvalid(elementPath("$.session.sourceInsertReadDiagnostics", i) + ".trackID",
                        "does not resolve to a session track owner");
        }
    }
}

void validate(const QVXSession& session) {
    std::vector<std::string> trackIDs;
    std::vector<std::vector<std::string>> childTrackIDs;
    trackIDs.reserve(session.tracks.size());
    childTrackIDs.reserve(session.tracks.size());
    for (const QVXTrack& track : session.tracks) {
        trackIDs.push_back(track.id);
        childTrackIDs.push_back(track.childTrackIDs);
    }
    const TrackIndex trackIndex = trackIndexByID(trackIDs);
    validateFolderTree(trackIDs, childTrackIDs);

    validateVideoClipOwners(session, trackIndex);
    validateInsertDiagnosticOwners(session, trackIndex);
    validateCrossfadeOwners(session);
    validateGroups(session, trackIndex);
    if (session.projectTimebaseMode == QVXTimebaseMode::inherit)
        failInvalid(sessionPath + ".projectTimebaseMode", "inherit is not valid at session scope");

    const PoolFileIdentities poolFileIDs = validatePoolFileIdentities(session);
    validateVideoClipPoolReferences(session, poolFileIDs);
    validateAlternativeVideoPoolReferences(session, poolFileIDs);
    validatePoolClips(session, poolFileIDs);
    validateTrackClipsAndAlternatives(session, poolFileIDs);

    const BusIndex busIndex = validateBusGraph(session);
    validateInsertChain(session.masterInserts, session.masterSteinbergInsertRack,
                        "$.session.masterInserts");
    const MIDISourceIndex midiSourceIndex = validateMIDISources(session);
    for (std::size_t i = 0; i < session.poolClips.size(); ++i) {
        if (session.poolClips[i].midi) {
            validateMIDIClipWindow(*session.poolClips[i].midi,
                                   elementPath("$.session.poolClips", i) + ".midi", midiSourceIndex,
                                   session);
        }
    }
    validatePerTrack(session, trackIndex, busIndex, midiSourceIndex);
}

}  // namespace mavrelund::QVXModelValidation
