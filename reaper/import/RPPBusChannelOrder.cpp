#include "reaper/import/RPPBusChannelOrder.hpp"

#include "core/model/QVXAudioFormats.hpp"
#include "reaper/read/RPPTrack.hpp"

#include <array>
#include <numeric>
#include <set>
#include <stdexcept>

namespace mavrelund {

namespace {

struct OrderEntry {
    std::string_view format;
    std::vector<std::int64_t> order;
};

const std::array<OrderEntry, 10>& orderTables() {
    static const std::array<OrderEntry, 10> tables = {{
        {"mono", {0}},
        {"stereo", {0, 1}},
        {"3.0", {0, 2, 1}},
        {"4.0", {0, 1, 2, 3}},
        {"5.0", {0, 2, 1, 3, 4}},
        {"5.1", {0, 2, 1, 4, 5, 3}},
        {"7.0", {0, 2, 1, 3, 4, 5, 6}},
        {"7.1", {0, 2, 1, 4, 5, 6, 7, 3}},
        {"7.0.2", {0, 2, 1, 3, 4, 5, 6, 7, 8}},
        {"7.1.2", {0, 2, 1, 4, 5, 6, 7, 3, 8, 9}},
    }};
    return tables;
}

struct SpeakerEntry {
    std::string_view format;
    std::vector<std::string> names;
};

const std::array<SpeakerEntry, 3>& speakerTables() {
    static const std::array<SpeakerEntry, 3> tables = {{
        {"5.1", {"L", "R", "C", "LFE", "Ls", "Rs"}},
        {"7.1", {"L", "R", "C", "LFE", "Lss", "Rss", "Lsr", "Rsr"}},
        {"7.1.2", {"L", "R", "C", "LFE", "Lss", "Rss", "Lsr", "Rsr", "Lts", "Rts"}},
    }};
    return tables;
}

// The session model's format for `channels`, odd counts of 11 or more raised by one. The
// model names every count from 1 to 16; a gap there is a fault of the model, not of input.
std::string modelFormat(std::int64_t channels) {
    if (channels >= 11 && channels % 2 == 1)
        ++channels;
    if (std::optional<std::string> name = QVXAudioFormats::formatName(channels))
        return *name;
    throw std::logic_error("the session model names no format for " + std::to_string(channels) +
                           " channels");
}

}  // namespace

namespace RPPBusChannelOrder {

std::optional<std::vector<std::int64_t>> orderTable(std::string_view format) {
    for (const OrderEntry& entry : orderTables()) {
        if (entry.format == format)
            return entry.order;
    }
    return std::nullopt;
}

std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format) {
    const std::optional<std::vector<std::int64_t>> order = orderTable(format);
    if (!order)
        return std::nullopt;
    std::vector<std::int64_t> numbers(order->size());
    for (std::size_t k = 0; k < order->size(); ++k)
        numbers[static_cast<std::size_t>((*order)[k])] = static_cast<std::int64_t>(k);
    return numbers;
}

std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format,
                                                        std::int64_t channelCount) {
    if (std::optional<std::vector<std::int64_t>> numbers = channelNumbers(format)) {
        if (static_cast<std::int64_t>(numbers->size()) == channelCount)
            return numbers;
        return std::nullopt;
    }
    if (channelCount < 1 || format != numberedFormat(channelCount))
        return std::nullopt;
    std::vector<std::int64_t> identity(static_cast<std::size_t>(channelCount));
    std::iota(identity.begin(), identity.end(), std::int64_t{0});
    return identity;
}

std::string numberedFormat(std::int64_t channelCount) {
    return "unqualified.numbered." + std::to_string(channelCount) + "ch";
}

std::optional<std::vector<std::string>> speakerNames(std::string_view format) {
    for (const SpeakerEntry& entry : speakerTables()) {
        if (entry.format == format)
            return entry.names;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> speakerNames(std::int64_t channelCount) {
    std::optional<std::vector<std::string>> found;
    for (const SpeakerEntry& entry : speakerTables()) {
        if (static_cast<std::int64_t>(entry.names.size()) != channelCount)
            continue;
        if (found)
            return std::nullopt;
        found = entry.names;
    }
    return found;
}

std::int64_t receiveChannelWidth(const RPPAuxRecv& receive) {
    const auto widthCode = [](std::int64_t mask) { return (mask >> 10) & 1023; };
    const std::int64_t code = widthCode(receive.dstChannelMask) != 0
                                  ? widthCode(receive.dstChannelMask)
                                  : widthCode(receive.srcChannelMask);
    if (code == 0)
        return 2;
    if (code == 1)
        return 1;
    return 2 * code;
}

}  // namespace RPPBusChannelOrder

namespace RPPToQVXAdapter {

std::string formatForTrack(std::int64_t channelCount, std::int64_t panMode) {
    if (channelCount >= 0 && channelCount <= 2)
        return panMode == 3 || panMode == 5 ? "mono" : "stereo";
    if (channelCount > 16)
        return "unknown";
    if (channelCount < 0)
        return modelFormat(16);
    return modelFormat(channelCount);
}

std::optional<std::string> receiveFormat(const std::vector<RPPAuxRecv>& receives) {
    std::set<std::int64_t> widths;
    for (const RPPAuxRecv& receive : receives)
        widths.insert(RPPBusChannelOrder::receiveChannelWidth(receive));
    if (widths.size() != 1)
        return std::nullopt;
    const std::int64_t width = *widths.begin();
    if (width < 1 || width > 16)
        return std::nullopt;
    return modelFormat(width);
}

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
