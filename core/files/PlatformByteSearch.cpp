#include "core/files/PlatformByteSearch.hpp"

#include <cstring>

namespace mavrelund::PlatformByteSearch {

std::optional<std::int64_t> firstRange(const std::uint8_t* pattern, std::int64_t patternLength,
                                       const std::uint8_t* buffer, std::int64_t bufferLength) {
    if (patternLength < 0 || bufferLength < 0)
        return std::nullopt;
    if (patternLength == 0)
        return 0;
    if (buffer == nullptr || pattern == nullptr || bufferLength < patternLength) {
        return std::nullopt;
    }
    const std::uint8_t first = pattern[0];
    const std::uint8_t last = pattern[patternLength - 1];
    const std::int64_t lastStart = bufferLength - patternLength;
    std::int64_t offset = 0;
    while (offset <= lastStart) {
        // Only starts where the whole pattern still fits are candidates.
        const void* hit =
            std::memchr(buffer + offset, first, static_cast<std::size_t>(lastStart - offset + 1));
        if (hit == nullptr)
            return std::nullopt;
        const std::int64_t candidate = static_cast<const std::uint8_t*>(hit) - buffer;
        if (buffer[candidate + patternLength - 1] == last &&
            (patternLength <= 2 || std::memcmp(buffer + candidate + 1, pattern + 1,
                                               static_cast<std::size_t>(patternLength - 2)) == 0)) {
            return candidate;
        }
        offset = candidate + 1;
    }
    return std::nullopt;
}

}  // namespace mavrelund::PlatformByteSearch
