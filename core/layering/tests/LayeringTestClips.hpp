#pragma once

// Small clip builders shared by the layering tests.

#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <optional>

namespace mavrelund::testing {

inline QVXNestedClip span(std::int64_t start, std::int64_t end,
                          std::optional<QVXAudioOverlapMode> mode = std::nullopt) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    clip.overlapMode = mode;
    return clip;
}

inline QVXNestedClip muted(QVXNestedClip clip) {
    clip.muted = true;
    return clip;
}

inline QVXNestedClip withMode(QVXNestedClip clip, QVXAudioOverlapMode mode) {
    clip.overlapMode = mode;
    return clip;
}

inline QVXNestedClip withPriority(QVXNestedClip clip, std::int64_t priority) {
    clip.playbackPriority = priority;
    return clip;
}

// One channel of source event `event`, placed on channel lane `lane`.
inline QVXNestedClip onChannelLane(QVXNestedClip clip, const char* event, std::int64_t lane) {
    clip.sourceEventID = event;
    clip.chanTargetLane = lane;
    return clip;
}

}  // namespace mavrelund::testing
