#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mavrelund {

// The channel-format names of the session model with their channel counts, and the two
// lookups between names and counts that every reader and writer converts through.
namespace QVXAudioFormats {

struct Entry {
    std::string_view format;
    std::int64_t channels = 0;
    // Whether this name is the one that stands for its channel count.
    bool canonical = false;
};

// The table, in its fixed order: one canonical name for each count from 1 to 16, then the
// second names of six counts.
std::span<const Entry> entries();

// The canonical name for `channels`; none outside 1 to 16.
std::optional<std::string> formatName(std::int64_t channels);
// The channel count of `format`, matched exactly (no case folding, no trimming).
std::optional<std::int64_t> channelCount(std::string_view format);
// `preferring` itself when the table gives it exactly `channels`, else the canonical name
// for `channels`. Keeps a non-canonical name a caller already has ("5.1.4" for 10).
std::optional<std::string> formatName(std::int64_t channels,
                                      std::optional<std::string_view> preferring);

}  // namespace QVXAudioFormats

}  // namespace mavrelund
