#include "platform/text/Hex.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mavrelund {
namespace {

TEST(Hex, EncodesTwoDigitsPerByteMostSignificantFirst) {
    const Bytes bytes = {0x00, 0x01, 0x7F, 0x80, 0xAB, 0xFF};
    EXPECT_EQ(Hex::encode(bytes), "00017f80abff");
    EXPECT_EQ(Hex::encodeUpper(bytes), "00017F80ABFF");
    EXPECT_EQ(Hex::encode(Bytes{}), "");
}

TEST(Hex, DecodesEitherCase) {
    const struct {
        const char* name;
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"empty", "", {}},
        {"lower", "00ff7f", {0x00, 0xFF, 0x7F}},
        {"upper", "ABCDEF", {0xAB, 0xCD, 0xEF}},
        {"mixed within a byte", "aB", {0xAB}},
        {"every digit", "0123456789", {0x01, 0x23, 0x45, 0x67, 0x89}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex::decode(c.text), c.bytes);
    }
}

TEST(Hex, RefusesMalformedText) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"odd length", "abc"},
        {"single digit", "a"},
        {"letter beyond f", "0g"},
        {"upper letter beyond F", "G0"},
        {"prefix 0x", "0x00"},
        {"space", "00 11"},
        {"sign", "-1"},
        {"non-ASCII", "\xC3\xA9"},
        {"NUL", std::string("0\0", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Hex::decode(c.text));
    }
}

TEST(Hex, RoundTripsEveryByteValue) {
    Bytes bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(Hex::decode(Hex::encode(bytes)), bytes);
    EXPECT_EQ(Hex::decode(Hex::encodeUpper(bytes)), bytes);
}

}  // namespace
}  // namespace mavrelund
