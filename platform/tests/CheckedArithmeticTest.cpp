#include "platform/CheckedArithmetic.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUMax = std::numeric_limits<std::uint64_t>::max();

using Checked = std::optional<std::int64_t> (*)(std::int64_t, std::int64_t);

TEST(CheckedArithmetic, SignedOperationsGiveNoneExactlyOnOverflow) {
    struct Case {
        const char* name;
        Checked operation;
        std::int64_t a;
        std::int64_t b;
        std::optional<std::int64_t> expected;
    };
    const Checked add = checkedAdd<void, std::int64_t, std::int64_t>;
    const Checked sub = checkedSub<void, std::int64_t, std::int64_t>;
    const Checked mul = checkedMul<void, std::int64_t, std::int64_t>;
    const Case cases[] = {
        {"add small", add, 2, 3, 5},
        {"add to max", add, kMax - 1, 1, kMax},
        {"add past max", add, kMax, 1, std::nullopt},
        {"add max and -1", add, kMax, -1, kMax - 1},
        {"add to min", add, kMin + 1, -1, kMin},
        {"add past min", add, kMin, -1, std::nullopt},
        {"add min and max", add, kMin, kMax, -1},
        {"add max and max", add, kMax, kMax, std::nullopt},
        {"add min and min", add, kMin, kMin, std::nullopt},
        {"sub small", sub, 2, 3, -1},
        {"sub past min", sub, kMin, 1, std::nullopt},
        {"sub min from 0", sub, 0, kMin, std::nullopt},
        {"sub min from -1", sub, -1, kMin, kMax},
        {"sub max from min", sub, kMin, kMax, std::nullopt},
        {"sub max from -1", sub, -1, kMax, kMin},
        {"sub max from 0", sub, 0, kMax, -kMax},
        {"mul small", mul, -4, 5, -20},
        {"mul by zero", mul, kMin, 0, 0},
        {"mul max by 1", mul, kMax, 1, kMax},
        {"mul min by 1", mul, kMin, 1, kMin},
        {"mul min by -1", mul, kMin, -1, std::nullopt},
        {"mul max by -1", mul, kMax, -1, -kMax},
        {"mul max by 2", mul, kMax, 2, std::nullopt},
        {"mul to min", mul, kMin / 2, 2, kMin},
        {"mul 2^32 by 2^31", mul, std::int64_t{1} << 32, std::int64_t{1} << 31, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.operation(c.a, c.b), c.expected);
    }
}

TEST(CheckedArithmetic, UnsignedOperationsGiveNoneExactlyOnOverflow) {
    EXPECT_EQ(checkedAdd(kUMax - 1, std::uint64_t{1}), kUMax);
    EXPECT_EQ(checkedAdd(kUMax, std::uint64_t{1}), std::nullopt);
    EXPECT_EQ(checkedSub(std::uint64_t{0}, std::uint64_t{1}), std::nullopt);
    EXPECT_EQ(checkedSub(std::uint64_t{1}, std::uint64_t{1}), std::uint64_t{0});
    EXPECT_EQ(checkedMul(kUMax / 10, 10u), kUMax / 10 * 10);
    EXPECT_EQ(checkedMul(kUMax / 10 + 1, 10u), std::nullopt);
    EXPECT_EQ(checkedMul(kUMax, 0u), std::uint64_t{0});
}

TEST(CheckedArithmetic, ANamedResultTypeTakesTheExactResult) {
    // The result is exact before it is fitted, so operands of other types and signedness
    // combine as in unlimited precision.
    EXPECT_EQ(checkedAdd<std::uint64_t>(std::size_t{0}, 1), std::uint64_t{1});
    EXPECT_EQ(checkedAdd<std::uint64_t>(kUMax, -1), kUMax - 1);
    EXPECT_EQ(checkedAdd<std::uint64_t>(std::uint64_t{0}, -1), std::nullopt);
    EXPECT_EQ(checkedAdd<std::uint64_t>(kUMax, 1), std::nullopt);
    EXPECT_EQ(checkedSub<std::int64_t>(std::uint64_t{0}, std::uint64_t{1}), -1);
    EXPECT_EQ(checkedMul<std::int64_t>(kUMax, 0), 0);
    EXPECT_EQ(checkedAdd<std::int32_t>(kMax, kMin), -1);
    EXPECT_EQ(checkedAdd<std::int32_t>(std::int64_t{1} << 31, 0), std::nullopt);
}

TEST(CheckedArithmetic, TheDefaultResultIsTheCommonType) {
    static_assert(std::is_same_v<decltype(checkedAdd(kMax, 1)), std::optional<std::int64_t>>);
    static_assert(std::is_same_v<decltype(checkedMul(kUMax, 10u)), std::optional<std::uint64_t>>);
    static_assert(std::is_same_v<decltype(checkedSub(1, 2)), std::optional<int>>);
    static_assert(std::is_same_v<decltype(checkedAdd<std::uint64_t>(std::size_t{1}, 1)),
                                 std::optional<std::uint64_t>>);
    EXPECT_EQ(checkedAdd(kMax, 1), std::nullopt);
    EXPECT_EQ(checkedSub(0, kMin), std::nullopt);
    EXPECT_EQ(checkedSub(std::numeric_limits<int>::min(), 1), std::nullopt);
}

TEST(CheckedArithmetic, WorksInConstantExpressions) {
    static_assert(checkedAdd(kMax, std::int64_t{1}) == std::nullopt);
    static_assert(checkedSub(std::int64_t{-1}, kMin) == kMax);
    static_assert(checkedMul(std::int64_t{3}, std::int64_t{-7}) == -21);
    static_assert(saturatingAdd(kMax, 1) == kMax);
}

TEST(CheckedArithmetic, SaturatingAddStopsAtTheEndItRunsPast) {
    struct Case {
        const char* name;
        std::int64_t a;
        std::int64_t b;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"in range", 40, 2, 42},
        {"up to max", kMax - 1, 1, kMax},
        {"past max", kMax, 1, kMax},
        {"max and max", kMax, kMax, kMax},
        {"down to min", kMin + 1, -1, kMin},
        {"past min", kMin, -1, kMin},
        {"min and min", kMin, kMin, kMin},
        {"min and max", kMin, kMax, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
