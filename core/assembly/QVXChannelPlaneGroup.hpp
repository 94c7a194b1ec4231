#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// The clips of one multichannel source event that a source stored as one clip per channel
// (channel planes): they share `sourceEventID`, each sits on its own lane and plays one
// source channel.
struct QVXChannelPlaneGroup {
    using Acceptance = std::function<bool(const std::vector<QVXNestedClip>& planes)>;

    // The shared event identity, as the group's first clip spells it.
    std::string sourceEventID;
    // Positions in the clip list, by lane ascending and then by position.
    std::vector<std::int64_t> indices;

    bool operator==(const QVXChannelPlaneGroup&) const = default;

    // The groups of `clips`, in the order their event identity first occurs. Only clips
    // with a lane and a non-empty event identity take part; canonically equivalent
    // identities are one event.
    static std::vector<QVXChannelPlaneGroup> groups(const std::vector<QVXNestedClip>& clips);

    // `clips` with every group that is provably one split event merged back into one clip
    // of the group's first plane, standing where the earliest plane stood. A group merges
    // only when it has 2 to `maxChannels` planes on lanes 0, 1, 2, ..., all of one
    // non-empty pool file, each playing one source channel, the channels consecutive from a
    // non-negative first one, with identical fades, and `accept` (when given) agrees.
    // Every other clip keeps its place.
    static std::vector<QVXNestedClip> reassemble(const std::vector<QVXNestedClip>& clips,
                                                 std::int64_t maxChannels,
                                                 const Acceptance& accept = {});

    // The name without a short extension-like suffix: the text before the last "." when 1
    // to 3 characters follow it, else the name unchanged. "Dialog.L" gives "Dialog".
    static std::optional<std::string> baseName(const std::optional<std::string>& name);
};
MAVRELUND_FIELDS(QVXChannelPlaneGroup, sourceEventID, indices)

}  // namespace mavrelund
