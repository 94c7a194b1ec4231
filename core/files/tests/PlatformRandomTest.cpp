#include "core/files/PlatformRandom.hpp"

#include <gtest/gtest.h>

#include <bitset>
#include <stdexcept>

namespace mavrelund {
namespace {

TEST(PlatformRandomTest, GivesExactlyTheCount) {
    for (const std::int64_t count : {0, 1, 16, 300000}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(PlatformRandom::bytes(count).size(), static_cast<std::size_t>(count));
    }
}

TEST(PlatformRandomTest, BytesAreFreshAndSpreadOverEveryValue) {
    EXPECT_NE(PlatformRandom::bytes(32), PlatformRandom::bytes(32));
    // Missing one of 256 values in 100,000 fair draws has a chance of about 10^-167.
    std::bitset<256> seen;
    for (const std::uint8_t byte : PlatformRandom::bytes(100000))
        seen.set(byte);
    EXPECT_TRUE(seen.all());
}

TEST(PlatformRandomTest, NegativeCountIsACallerError) {
    EXPECT_THROW(PlatformRandom::bytes(-1), std::invalid_argument);
}

}  // namespace
}  // namespace mavrelund
