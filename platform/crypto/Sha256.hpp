#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace mavrelund {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256, in one call or incrementally for input read a block at a time (a file streamed from
// disk). Throws `CryptoError` only when the cryptography library itself fails.
class Sha256 final {
  public:
    static constexpr std::size_t digestSize = 32;

    static Sha256Digest digest(std::span<const std::uint8_t> bytes);
    static Sha256Digest digest(std::string_view text);
    // The digest as 64 lower-case hexadecimal digits.
    static std::string hexDigest(std::span<const std::uint8_t> bytes);
    static std::string hexDigest(std::string_view text);

    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view text);
    // The digest of everything passed to `update` since construction or the previous
    // `finish`; the hasher then starts over on an empty input.
    Sha256Digest finish();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace mavrelund
