#include "core/model/QVXAudioFormats.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace mavrelund::QVXAudioFormats {

namespace {

constexpr std::array<Entry, 22> kEntries = {{
    {"mono", 1, true},    {"stereo", 2, true},  {"3.0", 3, true},    {"4.0", 4, true},
    {"5.0", 5, true},     {"5.1", 6, true},     {"7.0", 7, true},    {"7.1", 8, true},
    {"7.0.2", 9, true},   {"7.1.2", 10, true},  {"7.0.4", 11, true}, {"7.1.4", 12, true},
    {"9.0.4", 13, true},  {"9.1.4", 14, true},  {"9.0.6", 15, true}, {"9.1.6", 16, true},
    {"5.0.2", 7, false},  {"5.1.2", 8, false},  {"5.0.4", 9, false}, {"5.1.4", 10, false},
    {"7.0.6", 13, false}, {"7.1.6", 14, false},
}};

// A duplicate key means the table was edited wrongly; no lookup could be trusted.
template <class Key, class Value>
void insertUnique(std::unordered_map<Key, Value>& map, const Key& key, const Value& value) {
    if (!map.emplace(key, value).second) {
        std::fputs("QVXAudioFormats: duplicate key in the channel-format table\n", stderr);
        std::abort();
    }
}

struct Maps {
    std::unordered_map<std::int64_t, std::string_view> nameByCount;
    std::unordered_map<std::string_view, std::int64_t> countByName;
};

// Built once on first use (thread-safe static initialisation), read-only afterwards.
const Maps& maps() {
    static const Maps built = [] {
        Maps result;
        for (const Entry& entry : kEntries) {
            if (entry.canonical)
                insertUnique(result.nameByCount, entry.channels, entry.format);
            insertUnique(result.countByName, entry.format, entry.channels);
        }
        return result;
    }();
    return built;
}

}  // namespace

std::span<const Entry> entries() {
    return kEntries;
}

std::optional<std::string> formatName(std::int64_t channels) {
    const auto& byCount = maps().nameByCount;
    const auto found = byCount.find(channels);
    if (found == byCount.end())
        return std::nullopt;
    return std::string(found->second);
}

std::optional<std::int64_t> channelCount(std::string_view format) {
    const auto& byName = maps().countByName;
    const auto found = byName.find(format);
    if (found == byName.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> formatName(std::int64_t channels,
                                      std::optional<std::string_view> preferring) {
    if (preferring && channelCount(*preferring) == channels)
        return std::string(*preferring);
    return formatName(channels);
}

}  // namespace mavrelund::QVXAudioFormats
