// The per-conversion probe memo: one computation per key, replacement, emptying, and one
// computation when threads race for a missing key.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "media/ConversionMediaProbeMemo.hpp"

namespace mavrelund {
namespace {

TEST(ConversionMediaProbeMemo, ComputesOncePerKeyUntilEmptied) {
    ConversionMediaProbeMemo<int> memo;
    int runs = 0;
    const auto compute = [&] { return ++runs * 10; };
    EXPECT_EQ(memo.value("/media/kick.wav", compute), 10);
    EXPECT_EQ(memo.value("/media/kick.wav", compute), 10);
    EXPECT_EQ(runs, 1);
    // Canonically equivalent keys are one key: "é" precomposed and decomposed.
    EXPECT_EQ(memo.value("/media/caf\xC3\xA9.wav", compute), 20);
    EXPECT_EQ(memo.value("/media/cafe\xCC\x81.wav", compute), 20);
    EXPECT_EQ(runs, 2);
    memo.removeAll();
    EXPECT_FALSE(memo.cachedValue("/media/kick.wav"));
    EXPECT_EQ(memo.value("/media/kick.wav", compute), 30);
}

TEST(ConversionMediaProbeMemo, StoreReplacesAnEarlierValue) {
    ConversionMediaProbeMemo<std::string> memo;
    EXPECT_FALSE(memo.cachedValue("a"));
    memo.store("first", "a");
    memo.store("second", "a");
    EXPECT_EQ(memo.cachedValue("a"), "second");
    EXPECT_EQ(memo.value("a", [] { return std::string("computed"); }), "second");
}

TEST(ConversionMediaProbeMemo, RacingThreadsComputeOnce) {
    ConversionMediaProbeMemo<int> memo;
    std::atomic<int> runs = 0;
    std::vector<std::thread> threads;
    std::vector<int> answers(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            answers[i] = memo.value("pool:1", [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return ++runs;
            });
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(runs.load(), 1);
    for (const int answer : answers)
        EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace mavrelund
