#pragma once

#include <cstdint>
#include <optional>

namespace mavrelund::PlatformByteSearch {

// The offset of the first occurrence of the pattern in the buffer. An empty pattern is found
// at 0; a negative length, a null pointer with a non-empty pattern or a pattern longer than
// the buffer give none.
std::optional<std::int64_t> firstRange(const std::uint8_t* pattern, std::int64_t patternLength,
                                       const std::uint8_t* buffer, std::int64_t bufferLength);

}  // namespace mavrelund::PlatformByteSearch
