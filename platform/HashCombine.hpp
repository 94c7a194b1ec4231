#pragma once

// Feeds values into one running hash in a fixed order, so that a record's hash follows the
// order of its fields and equal values hash alike.
//
//     std::size_t seed = 0;
//     hashCombine(seed, record.slot);
//     hashCombine(seed, record.name);

#include <cstddef>
#include <functional>

namespace mavrelund {

template <class T>
void hashCombine(std::size_t& seed, const T& value) {
    const std::size_t hash = std::hash<T>{}(value);
    seed ^= hash + static_cast<std::size_t>(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2);
}

}  // namespace mavrelund
