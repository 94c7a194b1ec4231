#include "platform/crypto/Sha256.hpp"

#include "platform/text/Hex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace mavrelund {
namespace {

const std::string emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string vector448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string vector448Digest =
    "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";

TEST(Sha256, KnownVectorsInOneCall) {
    const struct {
        const char* name;
        std::string message;
        std::string digest;
    } cases[] = {
        {"empty", "", emptyDigest},
        {"abc", "abc", abcDigest},
        {"448-bit message", vector448, vector448Digest},
        {"896-bit message",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sha256::hexDigest(c.message), c.digest);
        const Bytes bytes(c.message.begin(), c.message.end());
        EXPECT_EQ(Sha256::hexDigest(bytes), c.digest);
        EXPECT_EQ(Hex::encode(Sha256::digest(bytes)), c.digest);
    }
}

TEST(Sha256, IncrementalMillionAs) {
    Sha256 hasher;
    const std::string block(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        hasher.update(block);
    EXPECT_EQ(Hex::encode(hasher.finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, IncrementalMatchesOneCallAtEverySplit) {
    for (std::size_t split = 0; split <= vector448.size(); ++split) {
        SCOPED_TRACE(split);
        Sha256 hasher;
        hasher.update(std::string_view(vector448).substr(0, split));
        hasher.update(Bytes{});
        hasher.update(std::string_view(vector448).substr(split));
        EXPECT_EQ(Hex::encode(hasher.finish()), vector448Digest);
    }
}

TEST(Sha256, FinishStartsOverAndSurvivesMoves) {
    Sha256 hasher;
    hasher.update("ab");
    Sha256 moved = std::move(hasher);
    moved.update("c");
    EXPECT_EQ(Hex::encode(moved.finish()), abcDigest);
    EXPECT_EQ(Hex::encode(moved.finish()), emptyDigest);
    moved.update("abc");
    EXPECT_EQ(Hex::encode(moved.finish()), abcDigest);
}

}  // namespace
}  // namespace mavrelund
