#include "catalog/preflight/QVXAudioChannelDecision.hpp"

#include <bit>

namespace mavrelund::QVXAudioChannelDecisionRule {

namespace {
constexpr std::uint32_t speakerBits = 0x3FFFF;
}

bool isSpeakerLayout(std::uint32_t mask, std::int64_t channels) {
    if (mask == 0 || mask > speakerBits)
        return false;
    return std::popcount(mask) == channels;
}

QVXAudioChannelDecision decide(QVXMediaAvailability availability, std::int64_t channels,
                               bool forceUnclassified, std::optional<std::uint32_t> speakerMask) {
    if (channels <= 0 || forceUnclassified)
        return QVXAudioChannelDecision::unclassified;
    if (availability == QVXMediaAvailability::offline)
        return QVXAudioChannelDecision::unavailableLayout;
    if (availability == QVXMediaAvailability::unknown || !speakerMask)
        return QVXAudioChannelDecision::unclassified;
    return isSpeakerLayout(*speakerMask, channels) ? QVXAudioChannelDecision::speakerLayout
                                                   : QVXAudioChannelDecision::unclassified;
}

}  // namespace mavrelund::QVXAudioChannelDecisionRule
