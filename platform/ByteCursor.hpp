#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Error.hpp"

namespace mavrelund {

// A read of a ByteCursor that could not be done. The offset is counted in the outermost bytes,
// so a read through a child cursor names the same place a read of the whole input would.
class ByteCursorError final : public Error {
  public:
    enum class Kind {
        // The read wants more bytes than are left before the end of the cursor.
        pastEnd,
        // The eight bytes read as a double are an infinity or not a number.
        notFinite,
    };

    ByteCursorError(Kind kind, std::uint64_t offset, std::uint64_t wanted, std::uint64_t available);

    Kind kind() const { return kind_; }
    // Where the failed read began.
    std::uint64_t offset() const { return offset_; }
    // How many bytes it wanted, and how many were left there.
    std::uint64_t wanted() const { return wanted_; }
    std::uint64_t available() const { return available_; }

  private:
    Kind kind_;
    std::uint64_t offset_;
    std::uint64_t wanted_;
    std::uint64_t available_;
};

// A read position in a span of bytes that the caller keeps alive. Every read names its byte
// order, compares the count it wants with the bytes remaining (never position + count, which
// could wrap), and throws ByteCursorError when they are too few, leaving the position where it
// was. `sub` hands out a child cursor over the next bytes that cannot read past them; `at` a
// copy standing anywhere in the same bytes, for reads at an offset.
class ByteCursor {
  public:
    ByteCursor() = default;
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    // Bytes read so far, counted from this cursor's start.
    std::uint64_t position() const { return position_; }
    std::uint64_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    // The position counted in the outermost bytes: where a failed read is reported.
    std::uint64_t offset() const { return origin_ + position_; }

    // True when `count` bytes from `offset` (counted from this cursor's start) lie in it.
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    // A copy of this cursor standing at `offset` from its start, which may be its end. An
    // offset beyond the end throws, reported as a read of `offset` bytes from the start.
    ByteCursor at(std::uint64_t offset) const;

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16le() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32le() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64le() { return little(8); }
    std::uint16_t u16be() { return static_cast<std::uint16_t>(big(2)); }
    std::uint32_t u32be() { return static_cast<std::uint32_t>(big(4)); }
    std::uint64_t u64be() { return big(8); }
    // An IEEE 754 binary64 pattern, little-endian. An infinite or not-a-number pattern throws
    // (kind notFinite), so no stored value can carry one into a model.
    double finiteF64le();

    void skip(std::uint64_t count) {
        require(count);
        position_ += static_cast<std::size_t>(count);
    }
    // The next `count` bytes, without copying them.
    std::span<const std::uint8_t> take(std::uint64_t count) {
        require(count);
        const auto bytes = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += bytes.size();
        return bytes;
    }
    // A cursor over the next `count` bytes, which this one moves past. The child's reads stop
    // at its own end, whatever its parent holds after it.
    ByteCursor sub(std::uint64_t count);

    // True when the next four bytes are the four characters of `name` (false for a name of
    // another length); the position does not move.
    bool identifierIs(std::string_view name) const;

  private:
    ByteCursor(std::span<const std::uint8_t> bytes, std::uint64_t origin)
        : bytes_(bytes), origin_(origin) {}

    void require(std::uint64_t count) const {
        if (count > remaining())
            failPastEnd(count);
    }
    [[noreturn]] void failPastEnd(std::uint64_t count) const;

    std::uint64_t little(unsigned count) {
        require(count);
        std::uint64_t value = 0;
        for (unsigned i = count; i > 0; --i)
            value = (value << 8) | bytes_[position_ + i - 1];
        position_ += count;
        return value;
    }
    std::uint64_t big(unsigned count) {
        require(count);
        std::uint64_t value = 0;
        for (unsigned i = 0; i < count; ++i)
            value = (value << 8) | bytes_[position_ + i];
        position_ += count;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::uint64_t origin_ = 0;  // where bytes_ starts in the outermost bytes
};

}  // namespace mavrelund
