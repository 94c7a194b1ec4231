#pragma once

#include "core/model/QVXSubPath.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// The named sub-paths a multichannel bus conventionally offers: a mono channel, a stereo
// pair, an LCR trio and the smaller surround layouts inside a larger one.
namespace QVXConventionalSubPathPolicy {

// One row of the naming table. Channel numbers are 1-based positions within the bus.
struct NamingEntry {
    std::string name;
    std::string format;
    std::vector<std::uint16_t> channels;
    std::vector<std::uint16_t> heightChannels;

    bool operator==(const NamingEntry&) const = default;
};

// The conventional sub-paths of a bus of `format`, with zero-based channel indices and
// `isRouted` false; empty for mono, stereo and formats the table does not know.
std::vector<QVXSubPath> subPaths(std::string_view format);
// 1, 2, ... up to the format's width; none for an unknown format or one at most 2 wide.
std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format);
// The naming-table entries of `format` (matched exactly), in table order; empty for any
// other name.
const std::vector<NamingEntry>& namingTable(std::string_view format);

}  // namespace QVXConventionalSubPathPolicy

}  // namespace mavrelund
