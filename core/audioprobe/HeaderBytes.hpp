#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace mavrelund {

// Fixed-width reads at an offset of a header image, with the byte order named per call.
// Every read compares the wanted count with the remaining length (never offset + count,
// which could wrap). The header walks guard each read by their own rules first, so a read
// past the end is a fault of the walk: it throws std::out_of_range instead of reading
// outside the image.
class HeaderBytes {
  public:
    explicit HeaderBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }

    // True when `count` bytes from `offset` lie wholly in the image.
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t count) const {
        check(offset, count);
        return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    }

    // The bytes from `offset` to `offset + count`, cut at the end of the image.
    std::span<const std::uint8_t> sliceClamped(std::uint64_t offset, std::uint64_t count) const {
        if (offset >= bytes_.size())
            return {};
        const std::uint64_t remaining = bytes_.size() - offset;
        return slice(offset, count < remaining ? count : remaining);
    }

    // True when the four bytes at `offset` are the four ASCII letters of `name`.
    bool identifierIs(std::uint64_t offset, std::string_view name) const {
        const auto bytes = slice(offset, 4);
        return name.size() == 4 && bytes[0] == static_cast<std::uint8_t>(name[0]) &&
               bytes[1] == static_cast<std::uint8_t>(name[1]) &&
               bytes[2] == static_cast<std::uint8_t>(name[2]) &&
               bytes[3] == static_cast<std::uint8_t>(name[3]);
    }

    std::uint16_t u16le(std::uint64_t offset) const {
        return static_cast<std::uint16_t>(little(offset, 2));
    }
    std::uint32_t u32le(std::uint64_t offset) const {
        return static_cast<std::uint32_t>(little(offset, 4));
    }
    std::uint64_t u64le(std::uint64_t offset) const { return little(offset, 8); }
    std::uint16_t u16be(std::uint64_t offset) const {
        return static_cast<std::uint16_t>(big(offset, 2));
    }
    std::uint32_t u32be(std::uint64_t offset) const {
        return static_cast<std::uint32_t>(big(offset, 4));
    }
    std::uint64_t u64be(std::uint64_t offset) const { return big(offset, 8); }

  private:
    void check(std::uint64_t offset, std::uint64_t count) const {
        if (!holds(offset, count))
            throw std::out_of_range("header read past the end of the image");
    }
    std::uint64_t little(std::uint64_t offset, unsigned count) const {
        const auto bytes = slice(offset, count);
        std::uint64_t value = 0;
        for (unsigned i = count; i > 0; --i)
            value = (value << 8) | bytes[i - 1];
        return value;
    }
    std::uint64_t big(std::uint64_t offset, unsigned count) const {
        const auto bytes = slice(offset, count);
        std::uint64_t value = 0;
        for (unsigned i = 0; i < count; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace mavrelund
