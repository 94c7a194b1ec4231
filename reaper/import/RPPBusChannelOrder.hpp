#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct RPPAuxRecv;

// REAPER numbers the channels of a multichannel track or bus in its own order (front left,
// front right, centre, LFE, then surrounds and heights); the session numbers them in the
// order of the format. These tables translate between the two for the ten known formats.
// Shared by the import and the REAPER writer, so both directions agree.
namespace RPPBusChannelOrder {

// Entry k (session order) is the REAPER channel that carries session channel k; none for a
// format without a table.
std::optional<std::vector<std::int64_t>> orderTable(std::string_view format);

// The inverse: entry i (REAPER channel) is the session channel it carries.
std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format);

// The channel numbers when they are `channelCount` long; for the numbered format of
// `channelCount` channels ("unqualified.numbered.<n>ch") the identity; else none.
std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format,
                                                        std::int64_t channelCount);

// The numbered format of `channelCount` speakers whose roles are not known.
std::string numberedFormat(std::int64_t channelCount);

// REAPER's speaker names of "5.1", "7.1" and "7.1.2", in REAPER channel order.
std::optional<std::vector<std::string>> speakerNames(std::string_view format);
// The speaker names of the one of those formats that has `channelCount` channels.
std::optional<std::vector<std::string>> speakerNames(std::int64_t channelCount);

// The channel width of a receive: the destination's width code when not 0, else the
// source's; code 0 is 2 channels, 1 is 1 channel, any other c is 2 x c channels.
std::int64_t receiveChannelWidth(const RPPAuxRecv& receive);

}  // namespace RPPBusChannelOrder

namespace RPPToQVXAdapter {

// The channel format of a REAPER track of `channelCount` channels and pan mode `panMode`.
std::string formatForTrack(std::int64_t channelCount, std::int64_t panMode);

// The format of the one width all receives share, when it is 1 to 16 channels.
std::optional<std::string> receiveFormat(const std::vector<RPPAuxRecv>& receives);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
