#include "platform/text/Base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mavrelund {
namespace {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64, EncodesAndDecodesRfcVectors) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"one byte", bytesOf("f"), "Zg=="},
        {"two bytes", bytesOf("fo"), "Zm8="},
        {"three bytes", bytesOf("foo"), "Zm9v"},
        {"four bytes", bytesOf("foob"), "Zm9vYg=="},
        {"five bytes", bytesOf("fooba"), "Zm9vYmE="},
        {"six bytes", bytesOf("foobar"), "Zm9vYmFy"},
        {"zero bytes", {0, 0, 0}, "AAAA"},
        {"last two alphabet characters", {0xFB, 0xFF, 0xBF}, "+/+/"},
        {"all ones", {0xFF, 0xFF}, "//8="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
    Bytes bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
        const auto decoded = Base64::decode(Base64::encode(bytes));
        ASSERT_TRUE(decoded) << "length " << bytes.size();
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesEverythingButTheCanonicalForm) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"length not a multiple of four", "Zg="},
        {"missing padding", "Zg"},
        {"single character", "Z"},
        {"five characters", "Zm9vY"},
        {"only padding", "===="},
        {"three padding characters", "Z==="},
        {"padding in the third place only", "Zg=A"},
        {"padding inside the text", "Zg==Zm9v"},
        {"padding then data in last group", "Z=9v"},
        {"trailing newline", "Zm9v\n"},
        {"line break inside", "Zm9v\nYmFy"},
        {"space inside", "Zm9v YmFy"},
        {"leading space", " Zm9"},
        {"URL-safe minus", "-_8="},
        {"URL-safe underscore", "__8="},
        {"non-ASCII byte", "Zm9\xC3"},
        {"NUL byte", std::string("Zm9\0", 4)},
        {"one byte, highest unused bit set", "Zo=="},
        {"one byte, lowest unused bit set", "Zh=="},
        {"two bytes, lowest unused bit set", "Zm9="},
        {"two bytes, highest unused bit set", "Zm+="},
        {"unused bits set after a full group", "Zm8/Zm9="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Base64::decode(c.text));
    }
}

}  // namespace
}  // namespace mavrelund
