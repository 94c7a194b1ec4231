#pragma once

#include "platform/Bytes.hpp"

#include <cstdint>

namespace mavrelund::PlatformRandom {

// `count` bytes from the operating system's secure random generator; empty for 0.
// A negative count throws std::invalid_argument.
Bytes bytes(std::int64_t count);

}  // namespace mavrelund::PlatformRandom
