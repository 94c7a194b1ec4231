#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {

// A 128-bit universally unique identifier. Its text is the canonical 36-character
// upper-case form, 8-4-4-4-12 hexadecimal digits.
class Uuid {
  public:
    using Octets = std::array<std::uint8_t, 16>;

    Uuid() = default;  // the nil UUID
    explicit Uuid(const Octets& octets) : octets_(octets) {}

    // A fresh random (version 4) UUID from the operating system's secure generator.
    static Uuid random();
    // Parses the 36-character form in either letter case; none for anything else.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    const Octets& octets() const { return octets_; }

    auto operator<=>(const Uuid&) const = default;

  private:
    Octets octets_{};
};

}  // namespace mavrelund
