#include "reaper/read/RPPSourceIdentity.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"

namespace mavrelund::ContainerBReader {

namespace {
constexpr std::size_t cancellationCadence = 256;
}

void assignSourceIdentities(RPPProject& project, const ConversionCancellationToken* cancellation) {
    if (cancellation != nullptr)
        cancellation->checkCancelled();

    const std::optional<std::string> masterGUID = project.masterFX.canonicalGUID();
    std::vector<std::optional<std::string>> trackGUIDs;
    trackGUIDs.reserve(project.tracks.size());
    std::unordered_map<std::string, std::size_t> occurrences;
    if (masterGUID)
        ++occurrences[*masterGUID];
    for (const auto& track : project.tracks) {
        trackGUIDs.push_back(track.canonicalGUID());
        if (trackGUIDs.back())
            ++occurrences[*trackGUIDs.back()];
    }
    const auto unique = [&occurrences](const std::optional<std::string>& guid) {
        return guid && occurrences[*guid] == 1;
    };

    RPPTrack& master = project.masterFX;
    if (unique(masterGUID)) {
        master.sourceIdentity = "rpp:guid:" + *masterGUID;
        if (!master.trackIDTokens.empty())
            master.trackGUID = master.trackIDTokens.front();
    } else {
        master.sourceIdentity = "rpp:master-owner";
    }

    for (std::size_t index = 0; index < project.tracks.size(); ++index) {
        if (cancellation != nullptr && index % cancellationCadence == 0) {
            cancellation->checkCancelled();
        }
        RPPTrack& track = project.tracks[index];
        if (unique(trackGUIDs[index])) {
            track.sourceIdentity = "rpp:guid:" + *trackGUIDs[index];
            if (track.trackGUID.empty() && !track.trackIDTokens.empty()) {
                track.trackGUID = track.trackIDTokens.front();
            }
        } else {
            track.sourceIdentity = "rpp:track-owner:" + std::to_string(index);
        }
    }
}

}  // namespace mavrelund::ContainerBReader
