#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// A named part of a multichannel bus, such as its stereo pair or its 5.1 layout.
struct QVXSubPath {
    std::string name;
    // A channel-format name.
    std::string format;
    // Zero-based channel indices in the owning bus.
    std::vector<std::int64_t> channels;
    // Zero-based indices of the height channels in the owning bus.
    std::vector<std::int64_t> heightChannels;
    bool isRouted = false;

    QVXSubPath() = default;
    QVXSubPath(std::string name, std::string format, std::vector<std::int64_t> channels,
               std::vector<std::int64_t> heightChannels, bool isRouted)
        : name(std::move(name)),
          format(std::move(format)),
          channels(std::move(channels)),
          heightChannels(std::move(heightChannels)),
          isRouted(isRouted) {}

    bool operator==(const QVXSubPath&) const = default;
};
MAVRELUND_FIELDS(QVXSubPath, name, format, channels, heightChannels, isRouted)

}  // namespace mavrelund
