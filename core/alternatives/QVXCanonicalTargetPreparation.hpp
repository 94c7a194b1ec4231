#pragma once

#include "core/model/QVXAlternatives.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Brings the alternatives of a session's tracks into the form of targets that cannot play
// alternatives natively: the sounding alternative becomes the track's own clip list, the
// others become playlists. Also the payload lookups that targets use when they walk the
// alternatives themselves. Pure functions: the input is never changed; every problem is
// thrown as QVXError invalidValue with a JSON path into the session and a "qvx.alt." code.
namespace QVXCanonicalTargetPreparation {

enum class Scope {
    // Every track with alternatives is reduced to one sounding alternative plus playlists.
    all,
    // Tracks whose lanes play at once (a lane set) are checked but left as they are.
    singlePlayback,
};

// Asked for a track whose lane set plays nothing: the position of the identity to sound,
// or none.
using FallbackSelection = std::function<std::optional<std::int64_t>(const QVXTrack&)>;

// The session with the alternatives of every track checked and, within `scope`, rewritten:
// `clips` and `midiClips` from the selected identity's payloads, `playlists`,
// `midiPlaylists` and the session's video clips from all of them, `playlistOrder` naming
// every identity, `activePlaylistIndex` the selected one. Throws the first problem.
QVXSession prepare(const QVXSession& session, Scope scope, const FallbackSelection& fallback = {});

// The payloads by owner identity. Throws at prefix + "[j].identityID" for a payload whose
// owner is not in `known` (an empty `known` rejects every payload) or that a payload before
// it already claimed. Canonically equivalent ids are one id.
template <class Clip>
std::map<TextKey, QVXAlternativePayload<Clip>> indexPayloads(
    const std::vector<QVXAlternativePayload<Clip>>& payloads, const std::set<TextKey>& known,
    const std::string& prefix) {
    std::map<TextKey, QVXAlternativePayload<Clip>> index;
    for (std::size_t j = 0; j < payloads.size(); ++j) {
        const std::string path = memberPath(elementPath(prefix, j), "identityID");
        TextKey owner(payloads[j].identityID);
        if (!known.contains(owner))
            throw QVXError::invalidValue(path, "qvx.alt.dangling_payload: unknown owner identity");
        if (!index.emplace(std::move(owner), payloads[j]).second) {
            throw QVXError::invalidValue(
                path, "qvx.alt.duplicate_payload: multiple payloads for one owner");
        }
    }
    return index;
}

// The identity ids as keys; none when two ids are the same.
std::optional<std::set<TextKey>> distinctIdentityIDs(
    const std::vector<QVXAlternativeIdentity>& identities);

// One payload per identity, in identity order: its own, or an empty one (the identity's id,
// no clips, no timebase mode). Throws at `prefix` itself when two identities share an id,
// and the failures of indexPayloads.
template <class Clip>
std::vector<QVXAlternativePayload<Clip>> alignedPayloads(
    const std::vector<QVXAlternativeIdentity>& identities,
    const std::vector<QVXAlternativePayload<Clip>>& payloads, const std::string& prefix) {
    const std::optional<std::set<TextKey>> known = distinctIdentityIDs(identities);
    if (!known)
        throw QVXError::invalidValue(prefix, "qvx.alt.duplicate_id: duplicate owner identity");
    std::map<TextKey, QVXAlternativePayload<Clip>> index = indexPayloads(payloads, *known, prefix);
    std::vector<QVXAlternativePayload<Clip>> aligned;
    aligned.reserve(identities.size());
    for (const QVXAlternativeIdentity& identity : identities) {
        const auto found = index.find(TextKey(identity.id));
        if (found != index.end()) {
            aligned.push_back(std::move(found->second));
        } else {
            QVXAlternativePayload<Clip> empty;
            empty.identityID = identity.id;
            aligned.push_back(std::move(empty));
        }
    }
    return aligned;
}

}  // namespace QVXCanonicalTargetPreparation

}  // namespace mavrelund
