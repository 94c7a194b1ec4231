#pragma once

// The user's choices of where a session's media files are now.

#include <filesystem>
#include <optional>
#include <string>

namespace mavrelund {

struct QVXMediaIdentity;
struct QVXSession;

// Records where the file of `identity` is now, replacing an earlier choice.
void setMediaPathOverride(QVXSession& session, const QVXMediaIdentity& identity,
                          std::filesystem::path location);
// The chosen file of the pool identity `poolID`; none when it is absent, empty or has no
// choice.
std::optional<std::filesystem::path> mediaPathOverride(const QVXSession& session,
                                                       const std::optional<std::string>& poolID);
// Moves every pool file and video clip whose identity has a choice to its new location.
void applyMediaPathOverrides(QVXSession& session);

}  // namespace mavrelund
