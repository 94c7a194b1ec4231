#pragma once

#include "platform/crypto/Sha256.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// Message authentication codes and their comparison.
namespace mavrelund::Hmac {

// HMAC-SHA-256 of `message` under `key`; keys of any length, the empty key included.
Sha256Digest sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
Sha256Digest sha256(std::span<const std::uint8_t> key, std::string_view message);

// Whether two byte strings are equal, taking time that depends only on their lengths, so a
// caller checking a received tag against the expected one leaks nothing about where they
// differ. Strings of different lengths are unequal.
bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace mavrelund::Hmac
