#include "core/alternatives/QVXGeneratedTrackIDs.hpp"

#include <cstdint>

namespace mavrelund {
namespace {

void appendPart(std::string& base, std::string_view part) {
    base += std::to_string(part.size());
    base += ':';
    base += part;
}

}  // namespace

QVXGeneratedTrackIDs::QVXGeneratedTrackIDs(const std::vector<QVXTrack>& tracks) {
    for (const QVXTrack& track : tracks)
        reserved.insert(TextKey(track.id));
}

std::string QVXGeneratedTrackIDs::makeID(std::string_view owner, std::string_view purpose,
                                         std::string_view detail) {
    std::string base = "generated:";
    appendPart(base, owner);
    base += ':';
    appendPart(base, purpose);
    base += ':';
    appendPart(base, detail);

    if (reserved.insert(TextKey(base)).second)
        return base;
    // Each candidate is one more than the reserved ids it can collide with, so the counter
    // stays far below its 64-bit range.
    for (std::int64_t counter = 1;; ++counter) {
        std::string candidate = base + ":collision:" + std::to_string(counter);
        if (reserved.insert(TextKey(candidate)).second)
            return candidate;
    }
}

}  // namespace mavrelund
