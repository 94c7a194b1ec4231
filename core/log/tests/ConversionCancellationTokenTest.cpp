#include "core/log/ConversionCancellationToken.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace mavrelund {
namespace {

// Runs `check` and reports whether it failed with the cancellation error (and nothing else).
template <typename Check>
bool failsWithCancellation(Check check) {
    try {
        check();
    } catch (const ConversionCancellationError& error) {
        EXPECT_EQ(error.errorCase(), ConversionCancellationError::Case::cancelled);
        EXPECT_EQ(std::string(error.what()), "The conversion job was cancelled.");
        return true;
    }
    return false;
}

TEST(ConversionCancellationToken, FreshTokenLetsWorkRun) {
    const ConversionCancellationToken token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(failsWithCancellation([&] { token.checkCancelled(); }));
    EXPECT_FALSE(failsWithCancellation([&] { checkCancelled(&token); }));
}

TEST(ConversionCancellationToken, CancelStaysCancelled) {
    ConversionCancellationToken token;
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(failsWithCancellation([&] { token.checkCancelled(); }));
    EXPECT_TRUE(failsWithCancellation([&] { token.checkCancelled(); }));
    token.cancel();  // a second cancel changes nothing
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(failsWithCancellation([&] { checkCancelled(&token); }));
}

TEST(ConversionCancellationToken, CheckPointWithoutTokenNeverFails) {
    EXPECT_FALSE(failsWithCancellation([] { checkCancelled(nullptr); }));
}

TEST(ConversionCancellationToken, CancelFromAnotherThreadStopsEveryWorker) {
    constexpr int workers = 8;
    const auto token = std::make_shared<ConversionCancellationToken>();
    std::atomic<int> running{0};
    std::atomic<int> stopped{0};
    std::atomic<int> laterChecksPassed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([token, &running, &stopped, &laterChecksPassed] {
            ++running;
            while (!failsWithCancellation([&] { token->checkCancelled(); })) {
                std::this_thread::yield();
            }
            ++stopped;
            // Once seen, cancellation is seen by every later check on this thread.
            for (int check = 0; check < 100; ++check) {
                if (!failsWithCancellation([&] { checkCancelled(token.get()); })) {
                    ++laterChecksPassed;
                }
                if (!token->isCancelled())
                    ++laterChecksPassed;
            }
        });
    }
    while (running.load() < workers)
        std::this_thread::yield();
    EXPECT_EQ(stopped.load(), 0);
    std::thread canceller([token] { token->cancel(); });
    canceller.join();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(stopped.load(), workers);
    EXPECT_EQ(laterChecksPassed.load(), 0);
}

TEST(ConversionCancellationError, ValuesCompareEqualAndHashAlike) {
    const ConversionCancellationError first;
    const ConversionCancellationError second(ConversionCancellationError::Case::cancelled);
    EXPECT_EQ(first, second);
    std::unordered_set<ConversionCancellationError> set;
    set.insert(first);
    set.insert(second);
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
