#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Where the speakers of a file whose channel names contradict its channel mask really are:
// for each role of the film lane order, and for each role of the mask order, the file
// channel (from 0) that carries it.
struct QVXSpeakerRoleOverride {
    std::vector<std::int64_t> filmLaneFileChannels;
    std::vector<std::int64_t> maskOrderFileChannels;

    bool operator==(const QVXSpeakerRoleOverride&) const = default;
};
MAVRELUND_FIELDS(QVXSpeakerRoleOverride, filmLaneFileChannels, maskOrderFileChannels)

// How a file is rewritten into true mask order: `channels[k]` is the file channel (from 1)
// that goes to position k + 1; `mask` is the mask the rewritten file keeps.
struct QVXSpeakerReorder {
    std::vector<std::int64_t> channels;
    std::uint32_t mask = 0;

    bool operator==(const QVXSpeakerReorder&) const = default;
};
MAVRELUND_FIELDS(QVXSpeakerReorder, channels, mask)

// A clip's channel window: first source channel (from 0) and channel count.
struct QVXChannelWindow {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> count;

    bool operator==(const QVXChannelWindow&) const = default;
};
MAVRELUND_FIELDS(QVXChannelWindow, start, count)

// Speaker roles ("L", "R", "C", "LFE", "Ls", "Rs", "Lss", "Rss", "Lsr", "Rsr", "Lts", "Rts")
// from channel masks and channel names, and the channel reorders that follow from them.
namespace QVXAudioSpeakerAssignment {

// The film lane roles of a channel count (3, 5 to 10); empty for any other count.
const std::vector<std::string>& filmLaneRoles(std::int64_t channels);
// Channel-name spelling (upper case) to role.
const std::map<std::string, std::string>& roleAliases();

bool maskMatches(std::int64_t channels, std::uint32_t mask);
std::optional<std::vector<std::int64_t>> filmLaneChannelsFromMask(
    std::int64_t channels, std::optional<std::uint32_t> mask);
std::optional<std::vector<std::string>> maskOrderRoles(std::int64_t channels, std::uint32_t mask);
std::optional<std::string> canonicalRole(std::string_view channelName);
std::optional<QVXSpeakerRoleOverride> roleOverride(
    std::int64_t channels, std::optional<std::uint32_t> mask,
    const std::optional<std::vector<std::string>>& channelNames);
std::optional<QVXSpeakerReorder> speakerReorder(const QVXPoolFile& file);
// Pool file id to reorder, leaving out every file one of whose clips cannot follow it.
std::map<std::string, QVXSpeakerReorder> speakerReorders(const QVXSession& session);
std::optional<QVXChannelWindow> remapChannelWindow(std::optional<std::int64_t> start,
                                                   std::optional<std::int64_t> count,
                                                   bool hasTargetLane,
                                                   const std::vector<std::int64_t>& order);

}  // namespace QVXAudioSpeakerAssignment

// Moves the clip's channel window to follow a reorder; unchanged and none when it cannot.
std::optional<QVXChannelWindow> applyChannelReorder(QVXNestedClip& clip,
                                                    const std::vector<std::int64_t>& order);

}  // namespace mavrelund
