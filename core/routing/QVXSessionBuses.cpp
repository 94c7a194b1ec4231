#include "core/routing/QVXSessionBuses.hpp"

#include "core/model/QVXSession.hpp"

#include <cstdint>
#include <set>
#include <vector>

namespace mavrelund {

void validateBuses(const QVXSession& session) {
    std::vector<QVXProjectMasterClaim> claims;
    claims.reserve(session.tracks.size());
    for (const QVXTrack& track : session.tracks) {
        claims.push_back(
            {track.isProjectMaster, track.kind == QVXTrackKind(QVXTrackKind::Case::routingFolder)});
    }
    mavrelund::validateBuses(claims, session.buses);
}

QVXSession withValidatedBuses(const QVXSession& session) {
    validateBuses(session);
    return session;
}

void normalizeBuses(QVXSession& session) {
    std::set<std::int64_t> referenced;
    for (const QVXTrack& track : session.tracks) {
        for (const std::int64_t id : track.referencedBusIDs())
            referenced.insert(id);
    }
    mavrelund::normalizeBuses(session.buses, referenced);
}

std::set<std::int64_t> busSubtreeIDs(const QVXSession& session, std::int64_t id) {
    return mavrelund::busSubtreeIDs(session.buses, id);
}

}  // namespace mavrelund
