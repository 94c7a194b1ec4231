#include "reaper/read/RPPStateCursor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace mavrelund {
namespace {

TEST(RPPStateCursorTest, ReadsLittleEndianAndStopsAtTheEnd) {
    const Bytes bytes{0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03};
    RPPStateCursor cursor(bytes);
    std::uint32_t word = 0;
    ASSERT_TRUE(cursor.readU32(word));
    EXPECT_EQ(word, 0x12345678u);
    // Three bytes left: a word read fails and leaves the position.
    EXPECT_FALSE(cursor.readU32(word));
    EXPECT_EQ(cursor.position(), 4u);
    EXPECT_FALSE(cursor.skip(4));
    Bytes taken;
    EXPECT_FALSE(cursor.take(4, taken));
    ASSERT_TRUE(cursor.take(3, taken));
    EXPECT_EQ(taken, (Bytes{1, 2, 3}));
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_TRUE(cursor.take(0, taken));
    EXPECT_TRUE(taken.empty());
}

TEST(RPPStateCursorTest, RefusesNonFiniteDoubles) {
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
        Bytes bytes;
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        RPPStateCursor cursor(bytes);
        double value = 1.5;
        EXPECT_EQ(cursor.readFiniteDouble(value), c.accepted);
        EXPECT_EQ(cursor.position(), c.accepted ? 8u : 0u);
        if (c.accepted) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(RPPStateCursorTest, SplitCursorCannotLeaveItsPart) {
    const Bytes bytes{1, 0, 0, 0, 2, 0, 0, 0, 3};
    RPPStateCursor cursor(bytes);
    RPPStateCursor part;
    EXPECT_FALSE(cursor.split(10, part));
    ASSERT_TRUE(cursor.split(6, part));
    EXPECT_EQ(cursor.position(), 6u);
    std::uint32_t word = 0;
    ASSERT_TRUE(part.readU32(word));
    EXPECT_EQ(word, 1u);
    // The bytes after the part exist, but not for the part.
    EXPECT_FALSE(part.readU32(word));
    EXPECT_EQ(part.remaining(), 2u);
}

}  // namespace
}  // namespace mavrelund
