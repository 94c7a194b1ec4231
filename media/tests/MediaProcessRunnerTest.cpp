// The runner against real child processes: time-outs, stubborn children, bounded tails,
// exit statuses, launch errors, cancellation and descendants that keep the pipes open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"
#include "media/MediaProcessRunner.hpp"
#include "media/tests/MediaTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Case = MediaProcessRunner::Failure::Case;
using namespace mavrelund::testing;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(MediaProcessRunner, EdgeCasesAgainstRealProcesses) {
    TemporaryFolder folder;
    const std::string noise = patterned(100000, 7);
    writeFile(folder / "noise.bin", noise);

    enum class Token { none, cancelledBefore, cancelledDuring };
    struct Row {
        const char* name = "";
        fs::path executable{};
        std::vector<std::string> arguments{};
        Token token = Token::none;
        double timeout = 10;
        std::optional<Case> failure{};  // none: a result is expected
        std::string text{};             // the failure's description, when not empty
        double minSeconds = 0;
        double maxSeconds = 5;
        std::function<void(const MediaProcessRunner::Result&, const MediaProcessRunner::Failure*)>
            check{};
    };
    const std::vector<Row> rows = {
        {.name = "exits at once, before the first look", .executable = "/bin/true"},
        {.name = "prints on both streams",
         .executable = "/bin/sh",
         .arguments = {"-c", "printf out; printf err >&2"},
         .check =
             [](const MediaProcessRunner::Result& result, const MediaProcessRunner::Failure*) {
                 EXPECT_EQ(result.standardOutputText(), "out");
                 EXPECT_EQ(result.standardErrorText(), "err");
             }},
        {.name = "invalid UTF-8 decodes with replacement characters",
         .executable = "/usr/bin/printf",
         .arguments = {"a\\377b"},
         .check =
             [](const MediaProcessRunner::Result& result, const MediaProcessRunner::Failure*) {
                 EXPECT_EQ(result.standardOutputText(),
                           "a\xEF\xBF\xBD"
                           "b");
             }},
        {.name = "time-out on sleep",
         .executable = "/bin/sleep",
         .arguments = {"5"},
         .timeout = 0.3,
         .failure = Case::timedOut,
         .text = "The media helper did not finish within 0.3 seconds.",
         .minSeconds = 0.3,
         .maxSeconds = 2},
        {.name = "a child that ignores SIGTERM is killed 2 s later",
         .executable = "/bin/sh",
         .arguments = {"-c", "trap '' TERM; exec sleep 20"},
         .timeout = 0.2,
         .failure = Case::timedOut,
         .minSeconds = 2.2,
         .maxSeconds = 4.5},
        {.name = "100,000 bytes of standard error keep the last 65,536",
         .executable = "/bin/sh",
         .arguments = {"-c", "cat \"$0\" >&2; exit 3", (folder / "noise.bin").string()},
         .failure = Case::nonZero,
         .check =
             [&](const MediaProcessRunner::Result&, const MediaProcessRunner::Failure* failure) {
                 ASSERT_NE(failure, nullptr);
                 EXPECT_EQ(failure->status(), 3);
                 EXPECT_EQ(textOf(failure->standardError()), noise.substr(100000 - 65536));
             }},
        {.name = "non-zero exit with standard error",
         .executable = "/bin/sh",
         .arguments = {"-c", "printf '  bad input\\n' >&2; printf partial; exit 1"},
         .failure = Case::nonZero,
         .text = "The media helper exited with status 1: bad input",
         .check =
             [](const MediaProcessRunner::Result&, const MediaProcessRunner::Failure* failure) {
                 ASSERT_NE(failure, nullptr);
                 EXPECT_EQ(textOf(failure->standardOutput()), "partial");
             }},
        {.name = "non-zero exit without standard error",
         .executable = "/bin/sh",
         .arguments = {"-c", "exit 1"},
         .failure = Case::nonZero,
         .text = "The media helper exited with status 1."},
        {.name = "standard error of Unicode spaces only has no text",
         .executable = "/bin/sh",
         .arguments = {"-c", "printf '\\302\\240\\342\\200\\251\\n' >&2; exit 2"},
         .failure = Case::nonZero,
         .text = "The media helper exited with status 2."},
        {.name = "a child ended by a signal",
         .executable = "/bin/sh",
         .arguments = {"-c", "kill -9 $$"},
         .failure = Case::nonZero,
         .text = "The media helper exited with status 9."},
        {.name = "missing executable",
         .executable = folder / "no-such-tool",
         .failure = Case::launchFailed,
         .text = "The media helper could not be started: No such file or directory"},
        {.name = "a file that is not executable",
         .executable = folder / "noise.bin",
         .failure = Case::launchFailed,
         .text = "The media helper could not be started: Permission denied"},
        {.name = "relative executable",
         .executable = "sh",
         .arguments = {"-c", "exit 0"},
         .failure = Case::invalidConfiguration,
         .text = "The media helper request is invalid: executable must be an absolute path"},
        {.name = "an argument with a NUL",
         .executable = "/bin/cat",
         .arguments = {std::string("/etc/hostname\0.wav", 18)},
         .failure = Case::invalidConfiguration,
         .text = "The media helper request is invalid: arguments must not contain NUL characters"},
        {.name = "token cancelled before the call",
         .executable = "/bin/sh",
         .arguments = {"-c", "touch \"$0\"", (folder / "started").string()},
         .token = Token::cancelledBefore,
         .failure = Case::cancelled,
         .text = "The media operation was cancelled.",
         .maxSeconds = 1,
         .check =
             [&](const MediaProcessRunner::Result&, const MediaProcessRunner::Failure*) {
                 EXPECT_FALSE(fs::exists(folder / "started")) << "the child was launched";
             }},
        {.name = "token cancelled during the run",
         .executable = "/bin/sleep",
         .arguments = {"20"},
         .token = Token::cancelledDuring,
         .timeout = 30,
         .failure = Case::cancelled,
         .text = "The media operation was cancelled.",
         .minSeconds = 0.2,
         .maxSeconds = 2},
        {.name = "cancelled child that ignores SIGTERM",
         .executable = "/bin/sh",
         .arguments = {"-c", "trap '' TERM; exec sleep 20"},
         .token = Token::cancelledDuring,
         .timeout = 30,
         .failure = Case::cancelled,
         .minSeconds = 2.2,
         .maxSeconds = 4.5},
        {.name = "a grandchild holding the pipes does not hold the run",
         .executable = "/bin/sh",
         .arguments = {"-c", "sleep 6 & echo started"},
         .timeout = 30,
         .maxSeconds = 3,
         .check =
             [](const MediaProcessRunner::Result& result, const MediaProcessRunner::Failure*) {
                 EXPECT_EQ(result.standardOutputText(), "started\n");
             }},
        {.name = "a timed-out child whose grandchild holds the pipes",
         .executable = "/bin/sh",
         .arguments = {"-c", "sleep 6 & exec sleep 20"},
         .timeout = 0.3,
         .failure = Case::timedOut,
         .minSeconds = 0.3,
         .maxSeconds = 3},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path cleanup = folder / "partial-output";
        writeFile(cleanup, "partial");
        ConversionCancellationToken token;
        if (row.token == Token::cancelledBefore)
            token.cancel();
        std::thread canceller;
        if (row.token == Token::cancelledDuring) {
            canceller = std::thread([&token] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                token.cancel();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        std::optional<MediaProcessRunner::Result> result;
        std::optional<MediaProcessRunner::Failure> failure;
        try {
            result = MediaProcessRunner::run(row.executable, row.arguments,
                                             row.token == Token::none ? nullptr : &token, {cleanup},
                                             65536, row.timeout);
        } catch (const MediaProcessRunner::Failure& thrown) {
            failure = thrown;
        }
        const double elapsed = secondsSince(start);
        if (canceller.joinable())
            canceller.join();

        EXPECT_GE(elapsed, row.minSeconds);
        EXPECT_LE(elapsed, row.maxSeconds);
        if (row.failure) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->errorCase(), *row.failure) << failure->what();
            if (!row.text.empty()) {
                EXPECT_EQ(std::string(failure->what()), row.text);
            }
            EXPECT_FALSE(fs::exists(cleanup)) << "cleanup file left after a failure";
            if (row.check)
                row.check(MediaProcessRunner::Result{}, &*failure);
        } else {
            ASSERT_TRUE(result.has_value()) << (failure ? failure->what() : "");
            EXPECT_EQ(result->exitCode, 0);
            EXPECT_TRUE(fs::exists(cleanup)) << "cleanup file removed on success";
            if (row.check)
                row.check(*result, nullptr);
        }
    }
}

TEST(MediaProcessRunner, RefusesBadLimitsBeforeStarting) {
    TemporaryFolder folder;
    struct Row {
        const char* name;
        double timeout;
        std::int64_t logBound;
        const char* message;
    };
    const Row rows[] = {
        {"zero time-out", 0, 65536, "timeout must be finite and positive"},
        {"negative time-out", -1, 65536, "timeout must be finite and positive"},
        {"infinite time-out", std::numeric_limits<double>::infinity(), 65536,
         "timeout must be finite and positive"},
        {"NaN time-out", std::nan(""), 65536, "timeout must be finite and positive"},
        {"time-out beyond 64-bit nanoseconds", 2e10, 65536, "timeout must be finite and positive"},
        {"zero log bound", 30, 0, "log bound must be positive"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path cleanup = folder / "partial-output";
        writeFile(cleanup, "partial");
        try {
            MediaProcessRunner::run("/bin/sh",
                                    {"-c", "touch \"$0\"", (folder / "started").string()}, nullptr,
                                    {cleanup}, row.logBound, row.timeout);
            ADD_FAILURE() << "no failure";
        } catch (const MediaProcessRunner::Failure& failure) {
            EXPECT_EQ(failure.errorCase(), Case::invalidConfiguration);
            EXPECT_EQ(failure.message(), row.message);
            EXPECT_EQ(std::string(failure.what()),
                      std::string("The media helper request is invalid: ") + row.message);
        }
        EXPECT_FALSE(fs::exists(cleanup));
        EXPECT_FALSE(fs::exists(folder / "started"));
    }
    // The largest accepted time-out runs.
    EXPECT_EQ(MediaProcessRunner::run("/bin/true", {}, nullptr, {}, 1, 18446744073.709553).exitCode,
              0);
}

TEST(MediaProcessRunner, TimeOutTexts) {
    EXPECT_STREQ(MediaProcessRunner::Failure::timedOut(30).what(),
                 "The media helper did not finish within 30 seconds.");
    EXPECT_STREQ(MediaProcessRunner::Failure::timedOut(2.5).what(),
                 "The media helper did not finish within 2.5 seconds.");
    EXPECT_STREQ(MediaProcessRunner::Failure::timedOut(3600).what(),
                 "The media helper did not finish within 3600 seconds.");
}

TEST(MediaProcessRunner, ChildSeesNullInputAndNoInheritedDescriptors) {
    TemporaryFolder folder;
    // A descriptor of ours without close-on-exec must not reach the tool.
    const int leaked = ::open((folder / "leak").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(leaked, 0);
    const std::string probe = "/proc/self/fd/" + std::to_string(leaked);
    const auto result = MediaProcessRunner::run(
        "/bin/sh", {"-c", "cat; if [ -e \"$0\" ]; then echo open; else echo closed; fi", probe},
        nullptr, {}, 65536, 10);
    ::close(leaked);
    // `cat` read end of input at once from /dev/null.
    EXPECT_EQ(result.standardOutputText(), "closed\n");
}

TEST(MediaProcessRunner, SmallBoundKeepsNewestBytes) {
    const auto result = MediaProcessRunner::run("/bin/sh", {"-c", "printf abcdef; printf ghij"},
                                                nullptr, {}, 3, 10);
    EXPECT_EQ(textOf(result.standardOutput), "hij");
}

}  // namespace
}  // namespace mavrelund
