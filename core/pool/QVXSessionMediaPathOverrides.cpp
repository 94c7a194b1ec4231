#include "core/pool/QVXSessionMediaPathOverrides.hpp"

#include "core/model/QVXSession.hpp"

#include <utility>

namespace mavrelund {

void setMediaPathOverride(QVXSession& session, const QVXMediaIdentity& identity,
                          std::filesystem::path location) {
    mavrelund::setMediaPathOverride(session.mediaPathOverrides, identity, std::move(location));
}

std::optional<std::filesystem::path> mediaPathOverride(const QVXSession& session,
                                                       const std::optional<std::string>& poolID) {
    return mavrelund::mediaPathOverride(session.mediaPathOverrides, poolID);
}

void applyMediaPathOverrides(QVXSession& session) {
    mavrelund::applyMediaPathOverrides(session.mediaPathOverrides, session.poolFiles,
                                       session.pathOverrides, session.videoClips, session.tracks);
}

}  // namespace mavrelund
