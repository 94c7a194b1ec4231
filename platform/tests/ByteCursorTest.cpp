#include "platform/ByteCursor.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/Bytes.hpp"

namespace mavrelund {
namespace {

constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

// Runs `read` and returns the error it throws; fails the test when it throws none.
ByteCursorError errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ByteCursorError& error) {
        return error;
    }
    ADD_FAILURE() << "no ByteCursorError";
    return ByteCursorError(ByteCursorError::Kind::pastEnd, kHuge, 0, 0);
}

void expectPastEnd(const ByteCursorError& error, std::uint64_t offset, std::uint64_t wanted,
                   std::uint64_t available) {
    EXPECT_EQ(error.kind(), ByteCursorError::Kind::pastEnd);
    EXPECT_EQ(error.offset(), offset);
    EXPECT_EQ(error.wanted(), wanted);
    EXPECT_EQ(error.available(), available);
}

// A lead byte, then the bytes 01 02 03 ... `count` of them.
Bytes leadAndCounting(std::size_t count) {
    Bytes bytes{0xAA};
    for (std::size_t i = 1; i <= count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

// Every read once with exactly the bytes it wants after a lead byte, and once with one byte
// fewer: then it throws with the offset of the read and leaves the position after the lead.
TEST(ByteCursorTest, EachReadAtItsBoundAndOnePast) {
    struct Case {
        const char* name;
        std::uint64_t width;
        std::function<std::uint64_t(ByteCursor&)> read;
        std::uint64_t expected;
    };
    const auto spanValue = [](std::span<const std::uint8_t> bytes) {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : bytes)
            value = (value << 8) | byte;
        return value;
    };
    const Case cases[] = {
        {"u8", 1, [](ByteCursor& c) { return c.u8(); }, 0x01},
        {"u16le", 2, [](ByteCursor& c) { return c.u16le(); }, 0x0201},
        {"u16be", 2, [](ByteCursor& c) { return c.u16be(); }, 0x0102},
        {"u32le", 4, [](ByteCursor& c) { return c.u32le(); }, 0x04030201},
        {"u32be", 4, [](ByteCursor& c) { return c.u32be(); }, 0x01020304},
        {"u64le", 8, [](ByteCursor& c) { return c.u64le(); }, 0x0807060504030201},
        {"u64be", 8, [](ByteCursor& c) { return c.u64be(); }, 0x0102030405060708},
        {"skip", 3, [](ByteCursor& c) { return (c.skip(3), c.position()); }, 4},
        {"take", 3, [&](ByteCursor& c) { return spanValue(c.take(3)); }, 0x010203},
        {"sub", 3, [&](ByteCursor& c) { return spanValue(c.sub(3).take(3)); }, 0x010203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes exact = leadAndCounting(c.width);
        ByteCursor fits(exact);
        fits.skip(1);
        EXPECT_EQ(c.read(fits), c.expected);
        EXPECT_TRUE(fits.atEnd());

        const Bytes short_ = leadAndCounting(c.width - 1);
        ByteCursor falls(short_);
        falls.skip(1);
        expectPastEnd(errorOf([&] { c.read(falls); }), 1, c.width, c.width - 1);
        EXPECT_EQ(falls.position(), 1u);
    }
}

TEST(ByteCursorTest, ReadsLittleEndianAndStopsAtTheEnd) {
    const Bytes bytes{0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03};
    ByteCursor cursor(bytes);
    EXPECT_EQ(cursor.u32le(), 0x12345678u);
    // Three bytes left: a word read fails and leaves the position.
    EXPECT_THROW(cursor.u32le(), ByteCursorError);
    EXPECT_EQ(cursor.position(), 4u);
    EXPECT_THROW(cursor.skip(4), ByteCursorError);
    EXPECT_THROW(cursor.take(4), ByteCursorError);
    const auto taken = cursor.take(3);
    EXPECT_EQ(Bytes(taken.begin(), taken.end()), (Bytes{1, 2, 3}));
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_TRUE(cursor.take(0).empty());
}

TEST(ByteCursorTest, RefusesNonFiniteDoubles) {
    struct Case {
        const char* name;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0.0, true},
        {"largest", std::numeric_limits<double>::max(), true},
        {"subnormal", std::numeric_limits<double>::denorm_min(), true},
        {"infinity", std::numeric_limits<double>::infinity(), false},
        {"negative infinity", -std::numeric_limits<double>::infinity(), false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bits = std::bit_cast<std::uint64_t>(c.value);
        Bytes bytes{0xAA};
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        ByteCursor cursor(bytes);
        cursor.skip(1);
        if (c.accepted) {
            EXPECT_EQ(cursor.finiteF64le(), c.value);
            EXPECT_EQ(cursor.position(), 9u);
        } else {
            const ByteCursorError error = errorOf([&] { cursor.finiteF64le(); });
            EXPECT_EQ(error.kind(), ByteCursorError::Kind::notFinite);
            EXPECT_EQ(error.offset(), 1u);
            EXPECT_EQ(cursor.position(), 1u);
        }
    }
    // Seven bytes are too few for any double.
    const Bytes seven(7, 0);
    ByteCursor shortCursor(seven);
    expectPastEnd(errorOf([&] { shortCursor.finiteF64le(); }), 0, 8, 7);
}

TEST(ByteCursorTest, SplitCursorCannotLeaveItsPart) {
    const Bytes bytes{1, 0, 0, 0, 2, 0, 0, 0, 3};
    ByteCursor cursor(bytes);
    EXPECT_THROW(cursor.sub(10), ByteCursorError);
    ByteCursor part = cursor.sub(6);
    EXPECT_EQ(cursor.position(), 6u);
    EXPECT_EQ(part.u32le(), 1u);
    // The bytes after the part exist, but not for the part.
    EXPECT_THROW(part.u32le(), ByteCursorError);
    EXPECT_EQ(part.remaining(), 2u);
}

// Child cursors report offsets in the outermost bytes and stop at their own end, whatever
// count they are asked for.
TEST(ByteCursorTest, ChildCursorsStayInsideTheirParent) {
    const Bytes bytes = leadAndCounting(15);  // 16 bytes
    ByteCursor outer(bytes);
    outer.skip(2);
    ByteCursor child = outer.sub(6);  // bytes 2 to 7
    EXPECT_EQ(outer.position(), 8u);
    EXPECT_EQ(child.offset(), 2u);
    EXPECT_EQ(child.size(), 6u);
    EXPECT_EQ(child.u32le(), 0x05040302u);
    expectPastEnd(errorOf([&] { child.u32le(); }), 6, 4, 2);
    ByteCursor grandchild = child.sub(2);
    EXPECT_TRUE(child.atEnd());
    EXPECT_EQ(grandchild.u16be(), 0x0607u);
    expectPastEnd(errorOf([&] { grandchild.u8(); }), 8, 1, 0);

    struct Case {
        const char* name;
        std::function<void(ByteCursor&)> read;
        std::uint64_t wanted;
    };
    const Case cases[] = {
        {"skip", [](ByteCursor& c) { c.skip(kHuge); }, kHuge},
        {"take", [](ByteCursor& c) { c.take(kHuge); }, kHuge},
        {"sub", [](ByteCursor& c) { c.sub(kHuge); }, kHuge},
        {"sub one past", [](ByteCursor& c) { c.sub(5); }, 5},
        {"at", [](ByteCursor& c) { (void)c.at(kHuge); }, kHuge},
        {"at one past", [](ByteCursor& c) { (void)c.at(7); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteCursor parent(bytes);
        parent.skip(1);
        ByteCursor inner = parent.sub(6);  // bytes 1 to 6
        inner.skip(2);
        const ByteCursorError error = errorOf([&] { c.read(inner); });
        EXPECT_EQ(error.kind(), ByteCursorError::Kind::pastEnd);
        EXPECT_EQ(error.wanted(), c.wanted);
        EXPECT_EQ(inner.position(), 2u);
        EXPECT_EQ(parent.position(), 7u);
    }
}

TEST(ByteCursorTest, ReadsAtAnOffsetWithoutMovingTheCursor) {
    const Bytes bytes = leadAndCounting(7);  // AA 01 .. 07
    ByteCursor cursor(bytes);
    cursor.skip(1);
    EXPECT_EQ(cursor.at(4).u32be(), 0x04050607u);
    EXPECT_EQ(cursor.at(0).u8(), 0xAAu);
    EXPECT_EQ(cursor.position(), 1u);
    EXPECT_TRUE(cursor.at(8).atEnd());
    expectPastEnd(errorOf([&] { (void)cursor.at(9); }), 0, 9, 8);
    expectPastEnd(errorOf([&] { cursor.at(6).u32le(); }), 6, 4, 2);
    const std::string text = errorOf([&] { cursor.at(6).u32le(); }).what();
    EXPECT_NE(text.find("offset 6"), std::string::npos) << text;

    // Offsets inside a child count from the child's start, errors from the outermost bytes.
    ByteCursor child = cursor.sub(4);  // 01 .. 04
    EXPECT_EQ(child.at(2).u16le(), 0x0403u);
    expectPastEnd(errorOf([&] { child.at(3).u16le(); }), 4, 2, 1);
}

TEST(ByteCursorTest, HoldsComparesWithWhatIsLeft) {
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::uint64_t count;
        bool held;
    };
    const Case cases[] = {
        {"all", 0, 8, true},
        {"one past", 0, 9, false},
        {"tail", 6, 2, true},
        {"tail one past", 6, 3, false},
        {"nothing at the end", 8, 0, true},
        {"offset past the end", 9, 0, false},
        {"huge count", 1, kHuge, false},
        {"huge offset", kHuge, 1, false},
        {"wrapping sum", 2, kHuge - 1, false},
    };
    const Bytes bytes(8, 0);
    const ByteCursor cursor(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cursor.holds(c.offset, c.count), c.held);
    }
}

TEST(ByteCursorTest, ComparesFourCharacterIdentifiers) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string identifier;
        bool matches;
    };
    const Case cases[] = {
        {"same", "fmt x", "fmt ", true},
        {"one letter differs", "fmt x", "fmt_", false},
        {"case differs", "DATA", "data", false},
        {"name too short", "fmt x", "fmt", false},
        {"name too long", "fmt x", "fmt x", false},
        {"not ASCII", "\xC3\xA9t\xC3", "\xC3\xA9t\xC3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes(c.bytes.begin(), c.bytes.end());
        const ByteCursor cursor(bytes);
        EXPECT_EQ(cursor.identifierIs(c.identifier), c.matches);
        EXPECT_EQ(cursor.position(), 0u);
    }
    const Bytes three{'f', 'm', 't'};
    const ByteCursor shortCursor(three);
    expectPastEnd(errorOf([&] { (void)shortCursor.identifierIs("fmt "); }), 0, 4, 3);
}

TEST(ByteCursorTest, EmptyCursorReadsNothing) {
    const ByteCursor empty;
    ByteCursor cursor = empty;
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_TRUE(cursor.take(0).empty());
    EXPECT_TRUE(cursor.sub(0).atEnd());
    expectPastEnd(errorOf([&] { cursor.u8(); }), 0, 1, 0);
}

}  // namespace
}  // namespace mavrelund
