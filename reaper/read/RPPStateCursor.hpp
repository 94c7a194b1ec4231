#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Bytes.hpp"

namespace mavrelund {

// A read position in the decoded bytes of a stored plug-in state. Every read checks the bytes
// left before it touches them and reports a shortfall as false, leaving the position where it
// was; nothing is read or reserved beyond the end, whatever a stored count claims. All numbers
// are little-endian.
class RPPStateCursor {
  public:
    RPPStateCursor() = default;
    explicit RPPStateCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    bool readU32(std::uint32_t& value) {
        if (remaining() < 4)
            return false;
        value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes_[position_ + i]) << (8 * i);
        position_ += 4;
        return true;
    }

    bool readU64(std::uint64_t& value) {
        if (remaining() < 8)
            return false;
        value = 0;
        for (std::size_t i = 0; i < 8; ++i)
            value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
        position_ += 8;
        return true;
    }

    // An IEEE 754 binary64 pattern; an infinite or not-a-number pattern counts as a failed
    // read, so no stored value can carry one into a model.
    bool readFiniteDouble(double& value) {
        std::uint64_t bits = 0;
        if (remaining() < 8)
            return false;
        const std::size_t start = position_;
        readU64(bits);
        if (((bits >> 52) & 0x7FF) == 0x7FF) {
            position_ = start;
            return false;
        }
        value = std::bit_cast<double>(bits);
        return true;
    }

    bool skip(std::size_t count) {
        if (remaining() < count)
            return false;
        position_ += count;
        return true;
    }

    // Appends the next `count` bytes to `out` (after clearing it).
    bool take(std::size_t count, Bytes& out) {
        if (remaining() < count)
            return false;
        const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
        out.assign(first, first + static_cast<std::ptrdiff_t>(count));
        position_ += count;
        return true;
    }

    // A cursor over the next `count` bytes, which this one moves past; none when fewer are
    // left. The child cannot read beyond them.
    bool split(std::size_t count, RPPStateCursor& child) {
        if (remaining() < count)
            return false;
        child = RPPStateCursor(bytes_.subspan(position_, count));
        position_ += count;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace mavrelund
