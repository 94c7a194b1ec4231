#pragma once

#include <cstdint>
#include <cstdio>

namespace mavrelund::PlatformSeek {

// Moves `stream` to the absolute byte `offset`. Returns fseeko's result: 0 on success,
// -1 on failure (also for a null stream).
int seek(std::FILE* stream, std::int64_t offset);

}  // namespace mavrelund::PlatformSeek
