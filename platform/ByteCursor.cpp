#include "platform/ByteCursor.hpp"

#include <bit>
#include <string>

namespace mavrelund {

namespace {

std::string messageFor(ByteCursorError::Kind kind, std::uint64_t offset, std::uint64_t wanted,
                       std::uint64_t available) {
    switch (kind) {
        case ByteCursorError::Kind::pastEnd:
            return "byte read past the end: " + std::to_string(wanted) +
                   " bytes wanted at offset " + std::to_string(offset) + ", " +
                   std::to_string(available) + " left";
        case ByteCursorError::Kind::notFinite:
            return "number at offset " + std::to_string(offset) + " is not finite";
    }
    return "byte read failed";
}

}  // namespace

ByteCursorError::ByteCursorError(Kind kind, std::uint64_t offset, std::uint64_t wanted,
                                 std::uint64_t available)
    : Error(messageFor(kind, offset, wanted, available)),
      kind_(kind),
      offset_(offset),
      wanted_(wanted),
      available_(available) {}

ByteCursor ByteCursor::at(std::uint64_t offset) const {
    // Reported as a read of `offset` bytes from this cursor's start.
    if (offset > bytes_.size())
        throw ByteCursorError(ByteCursorError::Kind::pastEnd, origin_, offset, bytes_.size());
    ByteCursor moved = *this;
    moved.position_ = static_cast<std::size_t>(offset);
    return moved;
}

double ByteCursor::finiteF64le() {
    const std::size_t start = position_;
    const std::uint64_t bits = little(8);
    if (((bits >> 52) & 0x7FF) == 0x7FF) {
        position_ = start;
        throw ByteCursorError(ByteCursorError::Kind::notFinite, offset(), 8, remaining());
    }
    return std::bit_cast<double>(bits);
}

ByteCursor ByteCursor::sub(std::uint64_t count) {
    require(count);
    ByteCursor child(bytes_.subspan(position_, static_cast<std::size_t>(count)), offset());
    position_ += static_cast<std::size_t>(count);
    return child;
}

bool ByteCursor::identifierIs(std::string_view name) const {
    require(4);
    const std::uint8_t* next = bytes_.data() + position_;
    return name.size() == 4 && next[0] == static_cast<std::uint8_t>(name[0]) &&
           next[1] == static_cast<std::uint8_t>(name[1]) &&
           next[2] == static_cast<std::uint8_t>(name[2]) &&
           next[3] == static_cast<std::uint8_t>(name[3]);
}

void ByteCursor::failPastEnd(std::uint64_t count) const {
    throw ByteCursorError(ByteCursorError::Kind::pastEnd, offset(), count, remaining());
}

}  // namespace mavrelund
