#pragma once

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mavrelund {

class ConversionCancellationToken;

// Runs one outside media tool (ffmpeg, ffprobe, wvunpack) as a child process and returns the
// tail of what it printed. No shell and no search path: the executable is an absolute path and
// the arguments go to the tool unchanged. Standard input is /dev/null; every other descriptor
// of this process stays out of the child. Runs on different threads share nothing.
namespace MediaProcessRunner {

// What a tool printed: the last `logBound` bytes of each stream.
struct Result {
    // Always 0 in a returned result.
    std::int32_t exitCode = 0;
    Bytes standardOutput;
    Bytes standardError;

    // The streams decoded as UTF-8, each ill-formed sequence replaced by U+FFFD.
    std::string standardOutputText() const;
    std::string standardErrorText() const;

    bool operator==(const Result&) const = default;
};

class Failure final : public Error {
  public:
    enum class Case { launchFailed, invalidConfiguration, timedOut, nonZero, cancelled };

    static Failure launchFailed(std::string message);
    static Failure invalidConfiguration(std::string message);
    static Failure timedOut(double seconds);
    static Failure nonZero(std::int32_t status, Bytes standardOutput, Bytes standardError);
    static Failure cancelled();

    Case errorCase() const noexcept { return case_; }
    // launchFailed, invalidConfiguration: what went wrong.
    const std::string& message() const noexcept { return message_; }
    // timedOut: the configured limit, not the elapsed time.
    double seconds() const noexcept { return seconds_; }
    // nonZero: the exit status (the signal number for a child ended by a signal).
    std::int32_t status() const noexcept { return status_; }
    const Bytes& standardOutput() const noexcept { return standardOutput_; }
    const Bytes& standardError() const noexcept { return standardError_; }

  private:
    Failure(Case errorCase, const std::string& text);

    Case case_;
    std::string message_;
    double seconds_ = 0;
    std::int32_t status_ = 0;
    Bytes standardOutput_;
    Bytes standardError_;
};

// The bound every caller in media processing keeps of each stream.
inline constexpr std::int64_t standardLogBound = 65536;

// After the child has ended, how long the pipes may stay open before the run stops waiting
// for their end: a descendant that inherited them (a helper the tool left running) must not
// hold the run. What arrived until then is kept.
inline constexpr std::int64_t pipeDrainGraceMilliseconds = 1000;

// Runs `executable` with `arguments` and waits for it. `cancellation` (may be null) is looked
// at before the launch and every 10 ms while the tool runs. `cleanupFiles` are removed (errors
// ignored) before any failure is thrown and left alone on success. `logBound` (at least 1) is
// the number of bytes kept of each stream; `timeout` the wall-clock limit in seconds (finite,
// above 0, at most 18446744073.709553). On time-out or cancellation the child gets SIGTERM and,
// 2 s later, SIGKILL. A relative executable and an argument holding a NUL are refused as
// invalid configuration. Throws Failure.
Result run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
           const ConversionCancellationToken* cancellation,
           const std::vector<std::filesystem::path>& cleanupFiles, std::int64_t logBound,
           double timeout);

}  // namespace MediaProcessRunner
}  // namespace mavrelund
