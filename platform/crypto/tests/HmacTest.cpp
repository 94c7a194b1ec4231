#include "platform/crypto/Hmac.hpp"

#include "platform/text/Hex.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mavrelund {
namespace {

Bytes hex(std::string_view text) {
    return Hex::decode(text).value();
}

Bytes repeated(std::uint8_t byte, std::size_t count) {
    return Bytes(count, byte);
}

TEST(Hmac, Rfc4231Vectors) {
    const struct {
        const char* name;
        Bytes key;
        std::string message;
        std::string tag;
    } cases[] = {
        {"case 1", repeated(0x0B, 20), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2: short key",
         {'J', 'e', 'f', 'e'},
         "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 3: 50 bytes of 0xdd", repeated(0xAA, 20), std::string(50, '\xDD'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"case 4: 25-byte key", hex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         std::string(50, '\xCD'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"case 6: key longer than a block", repeated(0xAA, 131),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"case 7: long key and long message", repeated(0xAA, 131),
         "This is a test using a larger than block-size key and a larger than block-size data. "
         "The key needs to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"empty key and message",
         {},
         "",
         "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex::encode(Hmac::sha256(c.key, c.message)), c.tag);
        const Bytes message(c.message.begin(), c.message.end());
        EXPECT_EQ(Hex::encode(Hmac::sha256(c.key, message)), c.tag);
    }
}

TEST(Hmac, TruncatedTagOfCase5) {
    const auto tag = Hmac::sha256(repeated(0x0C, 20), "Test With Truncation");
    EXPECT_EQ(Hex::encode(std::span(tag).first(16)), "a3b6167473100ee06e0c796c2955552b");
}

TEST(Hmac, ConstantTimeEqual) {
    const Bytes tag = hex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    const Bytes lastDiffers =
        hex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff6");
    const Bytes firstDiffers =
        hex("30344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    const Bytes shorter = hex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cf");

    EXPECT_TRUE(Hmac::constantTimeEqual(tag, tag));
    EXPECT_TRUE(Hmac::constantTimeEqual(tag, Bytes(tag)));
    EXPECT_FALSE(Hmac::constantTimeEqual(tag, lastDiffers));
    EXPECT_FALSE(Hmac::constantTimeEqual(tag, firstDiffers));
    EXPECT_FALSE(Hmac::constantTimeEqual(tag, shorter));
    EXPECT_FALSE(Hmac::constantTimeEqual(shorter, tag));
    EXPECT_FALSE(Hmac::constantTimeEqual(Bytes{}, tag));
    EXPECT_TRUE(Hmac::constantTimeEqual(Bytes{}, Bytes{}));
}

}  // namespace
}  // namespace mavrelund
