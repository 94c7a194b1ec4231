#pragma once

#include "core/model/QVXMediaAvailability.hpp"

#include <cstdint>
#include <optional>

namespace mavrelund {

// How the channels of an audio source are to be laid out.
enum class QVXAudioChannelDecision { unavailableLayout, speakerLayout, unclassified };

namespace QVXAudioChannelDecisionRule {

// Whether `mask` names exactly `channels` speakers among the 18 lowest speaker bits.
bool isSpeakerLayout(std::uint32_t mask, std::int64_t channels);

// The layout of a file with `channels` channels: unclassified for no channels or when
// `forceUnclassified` is set; an offline file has no layout; an online one has a speaker
// layout when its mask names exactly its channels; everything else is unclassified.
QVXAudioChannelDecision decide(QVXMediaAvailability availability, std::int64_t channels,
                               bool forceUnclassified, std::optional<std::uint32_t> speakerMask);

}  // namespace QVXAudioChannelDecisionRule

}  // namespace mavrelund
