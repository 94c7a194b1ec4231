#include "core/pool/QVXConventionalSubPathPolicy.hpp"

#include "core/model/QVXAudioFormats.hpp"

#include <functional>
#include <map>

namespace mavrelund::QVXConventionalSubPathPolicy {
namespace {

using Entries = std::vector<NamingEntry>;
using Table = std::map<std::string, Entries, std::less<>>;

NamingEntry entry(std::string name, std::string format, std::vector<std::uint16_t> channels,
                  std::vector<std::uint16_t> heights = {}) {
    return {std::move(name), std::move(format), std::move(channels), std::move(heights)};
}

Table makeTable() {
    const NamingEntry mono2 = entry("Mono", "mono", {2});
    const NamingEntry stereo13 = entry("Stereo", "stereo", {1, 3});
    const NamingEntry lcr = entry("LCR", "3.0", {1, 2, 3});

    const Entries nineOne = {mono2,
                             stereo13,
                             lcr,
                             entry("Quad", "4.0", {1, 3, 8, 9}),
                             entry("5.0", "5.0", {1, 2, 3, 8, 9}),
                             entry("5.1", "5.1", {1, 2, 3, 8, 9, 10}),
                             entry("7.1", "7.1", {1, 2, 3, 6, 7, 8, 9, 10}),
                             entry("7.1.2", "7.1.2", {1, 2, 3, 6, 7, 8, 9, 10}, {13, 14})};
    const Entries nineZero = {mono2,
                              stereo13,
                              lcr,
                              entry("Quad", "4.0", {1, 3, 8, 9}),
                              entry("5.0", "5.0", {1, 2, 3, 8, 9}),
                              entry("7.0", "7.0", {1, 2, 3, 6, 7, 8, 9})};
    const Entries sevenOneBeds = {mono2,
                                  stereo13,
                                  lcr,
                                  entry("Quad", "4.0", {1, 3, 6, 7}),
                                  entry("5.0", "5.0", {1, 2, 3, 6, 7}),
                                  entry("5.1", "5.1", {1, 2, 3, 6, 7, 8})};
    Entries sevenOneWithHeights = sevenOneBeds;
    sevenOneWithHeights.push_back(entry("7.1", "7.1", {1, 2, 3, 4, 5, 6, 7, 8}));
    const Entries sevenZero = {mono2, stereo13, lcr, entry("Quad", "4.0", {1, 3, 6, 7}),
                               entry("5.0", "5.0", {1, 2, 3, 6, 7})};
    const Entries fiveOne = {mono2, stereo13, lcr, entry("Quad", "4.0", {1, 3, 4, 5}),
                             entry("5.0", "5.0", {1, 2, 3, 4, 5})};
    const Entries fiveZero = {mono2, stereo13, lcr, entry("Quad", "4.0", {1, 3, 4, 5})};

    Table table;
    for (const char* format : {"9.1.6", "9.1.4"})
        table[format] = nineOne;
    for (const char* format : {"9.0.6", "9.0.4"})
        table[format] = nineZero;
    table["7.1.2"] = {entry("CR.7.1", "7.1", {1, 2, 3, 4, 5, 6, 7, 8})};
    for (const char* format : {"7.1.4", "7.1.6"})
        table[format] = sevenOneWithHeights;
    // A 7.1 bus does not offer itself as a sub-path.
    table["7.1"] = sevenOneBeds;
    for (const char* format : {"7.0", "7.0.2", "7.0.4", "7.0.6"})
        table[format] = sevenZero;
    for (const char* format : {"5.1", "5.1.2", "5.1.4"})
        table[format] = fiveOne;
    for (const char* format : {"5.0", "5.0.2", "5.0.4"})
        table[format] = fiveZero;
    table["4.0"] = {entry("Mono", "mono", {1}), entry("Stereo", "stereo", {1, 2})};
    table["3.0"] = {mono2, stereo13};
    return table;
}

const Table& namingTables() {
    static const Table table = makeTable();
    return table;
}

// The zero-based indices of `numbers` within a bus of `width` channels; none when any
// number lies outside 1 ... width.
std::optional<std::vector<std::int64_t>> zeroBased(const std::vector<std::uint16_t>& numbers,
                                                   std::int64_t width) {
    std::vector<std::int64_t> indices;
    indices.reserve(numbers.size());
    for (const std::uint16_t number : numbers) {
        if (number < 1 || number > width)
            return std::nullopt;
        indices.push_back(std::int64_t{number} - 1);
    }
    return indices;
}

}  // namespace

const std::vector<NamingEntry>& namingTable(std::string_view format) {
    static const Entries none;
    const Table& table = namingTables();
    const auto found = table.find(format);
    return found == table.end() ? none : found->second;
}

std::optional<std::vector<std::int64_t>> channelNumbers(std::string_view format) {
    const std::optional<std::int64_t> width = QVXAudioFormats::channelCount(format);
    if (!width || *width <= 2)
        return std::nullopt;
    std::vector<std::int64_t> numbers;
    numbers.reserve(static_cast<std::size_t>(*width));
    for (std::int64_t number = 1; number <= *width; ++number)
        numbers.push_back(number);
    return numbers;
}

std::vector<QVXSubPath> subPaths(std::string_view format) {
    const std::optional<std::vector<std::int64_t>> numbers = channelNumbers(format);
    if (!numbers)
        return {};
    const auto width = static_cast<std::int64_t>(numbers->size());
    std::vector<QVXSubPath> result;
    for (const NamingEntry& entry : namingTable(format)) {
        auto channels = zeroBased(entry.channels, width);
        auto heights = zeroBased(entry.heightChannels, width);
        if (!channels || !heights)
            continue;
        result.emplace_back(entry.name, entry.format, std::move(*channels), std::move(*heights),
                            false);
    }
    return result;
}

}  // namespace mavrelund::QVXConventionalSubPathPolicy
