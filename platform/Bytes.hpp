#pragma once

#include <cstdint>
#include <vector>

namespace mavrelund {

using Bytes = std::vector<std::uint8_t>;

}  // namespace mavrelund
