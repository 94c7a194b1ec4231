#include "media/MediaProcessRunner.hpp"

#include "core/log/ConversionCancellationToken.hpp"
#include "platform/text/Text.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace mavrelund::MediaProcessRunner {

namespace {

std::string secondsText(double seconds) {
    char buffer[64];
    if (std::isfinite(seconds) && seconds == std::floor(seconds)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    }
    return buffer;
}

// Unicode white space and line breaks (the White_Space property) in UTF-8.
constexpr std::string_view whiteSpace[] = {" ",
                                           "\t",
                                           "\n",
                                           "\v",
                                           "\f",
                                           "\r",
                                           "\xC2\x85",
                                           "\xC2\xA0",
                                           "\xE1\x9A\x80",
                                           "\xE2\x80\x80",
                                           "\xE2\x80\x81",
                                           "\xE2\x80\x82",
                                           "\xE2\x80\x83",
                                           "\xE2\x80\x84",
                                           "\xE2\x80\x85",
                                           "\xE2\x80\x86",
                                           "\xE2\x80\x87",
                                           "\xE2\x80\x88",
                                           "\xE2\x80\x89",
                                           "\xE2\x80\x8A",
                                           "\xE2\x80\xA8",
                                           "\xE2\x80\xA9",
                                           "\xE2\x80\xAF",
                                           "\xE2\x81\x9F",
                                           "\xE3\x80\x80"};

// Trims white space and line breaks at both ends of well-formed UTF-8.
std::string trimmed(std::string_view text) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto space : whiteSpace) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                changed = true;
            }
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                changed = true;
            }
        }
    }
    return std::string(text);
}

std::string decoded(const Bytes& bytes) {
    return Text::repairedUTF8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string nonZeroText(std::int32_t status, const Bytes& standardError) {
    const std::string detail = trimmed(decoded(standardError));
    std::string text = "The media helper exited with status " + std::to_string(status);
    if (detail.empty())
        return text + ".";
    return text + ": " + detail;
}

void removeCleanupFiles(const std::vector<std::filesystem::path>& files) noexcept {
    for (const auto& file : files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

// The newest `capacity` bytes appended to it. Only the run's own thread touches it.
class BoundedTail {
  public:
    explicit BoundedTail(std::size_t capacity) : capacity_(capacity) {}

    void append(const std::uint8_t* data, std::size_t size) {
        if (size >= capacity_) {
            storage_.assign(data + (size - capacity_), data + size);
            return;
        }
        const std::size_t total = storage_.size() + size;
        if (total > capacity_) {
            storage_.erase(storage_.begin(),
                           storage_.begin() + static_cast<std::ptrdiff_t>(total - capacity_));
        }
        storage_.insert(storage_.end(), data, data + size);
    }

    const Bytes& storage() const { return storage_; }

  private:
    std::size_t capacity_;
    Bytes storage_;
};

// A descriptor closed once, at close() or destruction.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int get() const { return fd_; }
    void reset(int fd) noexcept {
        close();
        fd_ = fd;
    }
    void close() noexcept {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

void openPipe(Pipe& pipe) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    pipe.read.reset(ends[0]);
    pipe.write.reset(ends[1]);
}

std::uint64_t nowNanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

constexpr std::uint64_t roundNanoseconds = 10'000'000;
constexpr std::uint64_t terminateGraceNanoseconds = 2'000'000'000;

// One child with its two output pipes, drained on the calling thread.
class Child {
  public:
    Child(std::size_t logBound) : output_(logBound), error_(logBound) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    ~Child() {
        // Never leave a zombie or a running tool behind, whatever ended the run.
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // Answers 0 or the launch error number.
    int launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
               int outputWrite, int errorWrite, int outputRead, int errorRead) {
        outputRead_ = outputRead;
        errorRead_ = errorRead;
        posix_spawn_file_actions_t actions;
        if (int error = posix_spawn_file_actions_init(&actions); error != 0)
            return error;
        posix_spawnattr_t attributes;
        if (int error = posix_spawnattr_init(&attributes); error != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return error;
        }
        int error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (error == 0)
            error = posix_spawn_file_actions_adddup2(&actions, outputWrite, 1);
        if (error == 0)
            error = posix_spawn_file_actions_adddup2(&actions, errorWrite, 2);
        if (error == 0)
            error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        // The tool starts with the default dispositions and no blocked signal, whatever this
        // process set for itself (an ignored SIGPIPE would otherwise be inherited).
        sigset_t defaults;
        sigset_t empty;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigemptyset(&empty);
        if (error == 0)
            error = posix_spawnattr_setsigdefault(&attributes, &defaults);
        if (error == 0)
            error = posix_spawnattr_setsigmask(&attributes, &empty);
        if (error == 0) {
            error = posix_spawnattr_setflags(&attributes,
                                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
        if (error == 0) {
            std::vector<char*> argv;
            const std::string program = executable.string();
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            pid_t pid = 0;
            error =
                ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
            if (error == 0)
                pid_ = pid;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }

    // Whether the child has ended; reaps it on the first look that finds it ended.
    bool hasExited() {
        if (reaped_)
            return true;
        int status = 0;
        for (;;) {
            const pid_t result = ::waitpid(pid_, &status, WNOHANG);
            if (result == pid_) {
                reaped_ = true;
                status_ = WIFEXITED(status)     ? WEXITSTATUS(status)
                          : WIFSIGNALED(status) ? WTERMSIG(status)
                                                : -1;
                return true;
            }
            if (result == 0)
                return false;
            if (errno == EINTR)
                continue;
            // Someone else reaped it (SIGCHLD ignored by the process): it has ended, status
            // unknown.
            reaped_ = true;
            status_ = -1;
            return true;
        }
    }

    void signal(int number) {
        if (!reaped_)
            ::kill(pid_, number);
    }

    // Reads whatever the pipes deliver for `nanoseconds`; returns early only when both pipes
    // have reached their end and `untilClosed` is set.
    void pump(std::uint64_t nanoseconds, bool untilClosed) {
        const std::uint64_t deadline = nowNanoseconds() + nanoseconds;
        for (;;) {
            const std::uint64_t now = nowNanoseconds();
            if (now >= deadline)
                return;
            const std::uint64_t remaining = deadline - now;
            const int milliseconds = static_cast<int>((remaining + 999'999) / 1'000'000);
            if (outputRead_ < 0 && errorRead_ < 0) {
                if (untilClosed)
                    return;
                std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
                return;
            }
            std::array<pollfd, 2> fds{};
            nfds_t count = 0;
            if (outputRead_ >= 0)
                fds[count++] = pollfd{outputRead_, POLLIN, 0};
            if (errorRead_ >= 0)
                fds[count++] = pollfd{errorRead_, POLLIN, 0};
            const int ready = ::poll(fds.data(), count, milliseconds);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                // Polling itself failed (out of memory): wait the round out instead.
                std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
                return;
            }
            for (nfds_t i = 0; i < count; ++i) {
                if (fds[i].revents == 0)
                    continue;
                if (fds[i].fd == outputRead_)
                    drain(outputRead_, output_);
                else
                    drain(errorRead_, error_);
            }
        }
    }

    // Stops reading: a pipe that is still open is given up.
    void closePipes() {
        outputRead_ = -1;
        errorRead_ = -1;
    }

    bool pipesClosed() const { return outputRead_ < 0 && errorRead_ < 0; }
    std::int32_t status() const { return status_; }
    const BoundedTail& output() const { return output_; }
    const BoundedTail& error() const { return error_; }

  private:
    // One read of what the pipe has; end of stream or a read error ends the stream.
    void drain(int& fd, BoundedTail& tail) {
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                tail.append(buffer, static_cast<std::size_t>(got));
                return;
            }
            if (got < 0 && errno == EINTR)
                continue;
            fd = -1;  // the owner closes the descriptor
            return;
        }
    }

    BoundedTail output_;
    BoundedTail error_;
    int outputRead_ = -1;
    int errorRead_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::int32_t status_ = 0;
};

enum class StopReason { timeout, cancellation };

bool isCancelled(const ConversionCancellationToken* token) {
    return token != nullptr && token->isCancelled();
}

}  // namespace

std::string Result::standardOutputText() const {
    return decoded(standardOutput);
}

std::string Result::standardErrorText() const {
    return decoded(standardError);
}

Failure::Failure(Case errorCase, const std::string& text) : Error(text), case_(errorCase) {}

Failure Failure::launchFailed(std::string message) {
    Failure failure(Case::launchFailed, "The media helper could not be started: " + message);
    failure.message_ = std::move(message);
    return failure;
}

Failure Failure::invalidConfiguration(std::string message) {
    Failure failure(Case::invalidConfiguration, "The media helper request is invalid: " + message);
    failure.message_ = std::move(message);
    return failure;
}

Failure Failure::timedOut(double seconds) {
    Failure failure(Case::timedOut,
                    "The media helper did not finish within " + secondsText(seconds) + " seconds.");
    failure.seconds_ = seconds;
    return failure;
}

Failure Failure::nonZero(std::int32_t status, Bytes standardOutput, Bytes standardError) {
    Failure failure(Case::nonZero, nonZeroText(status, standardError));
    failure.status_ = status;
    failure.standardOutput_ = std::move(standardOutput);
    failure.standardError_ = std::move(standardError);
    return failure;
}

Failure Failure::cancelled() {
    return Failure(Case::cancelled, "The media operation was cancelled.");
}

Result run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
           const ConversionCancellationToken* cancellation,
           const std::vector<std::filesystem::path>& cleanupFiles, std::int64_t logBound,
           double timeout) {
    const auto fail = [&](Failure failure) -> Failure {
        removeCleanupFiles(cleanupFiles);
        return failure;
    };

    constexpr double largestTimeout = 18446744073.709553;
    if (!std::isfinite(timeout) || !(timeout > 0) || timeout > largestTimeout)
        throw fail(Failure::invalidConfiguration("timeout must be finite and positive"));
    if (logBound < 1)
        throw fail(Failure::invalidConfiguration("log bound must be positive"));
    // A relative path would be looked up from the working folder, whatever that is now.
    if (!executable.is_absolute())
        throw fail(Failure::invalidConfiguration("executable must be an absolute path"));
    // A NUL would silently cut an argument short, so that the tool read another file.
    const auto hasNul = [](const std::string& text) {
        return text.find('\0') != std::string::npos;
    };
    if (hasNul(executable.string()) || std::any_of(arguments.begin(), arguments.end(), hasNul))
        throw fail(Failure::invalidConfiguration("arguments must not contain NUL characters"));
    if (isCancelled(cancellation))
        throw fail(Failure::cancelled());

    Pipe output;
    Pipe error;
    try {
        openPipe(output);
        openPipe(error);
    } catch (const std::system_error& failure) {
        throw fail(Failure::launchFailed(failure.code().message()));
    }

    // Never more than the bound itself is kept, so a bound beyond memory is no risk.
    const auto capacity = static_cast<std::size_t>(
        std::min<std::int64_t>(logBound, static_cast<std::int64_t>(SIZE_MAX >> 1)));
    Child child(capacity);
    if (const int launchError =
            child.launch(executable, arguments, output.write.get(), error.write.get(),
                         output.read.get(), error.read.get());
        launchError != 0) {
        throw fail(Failure::launchFailed(std::strerror(launchError)));
    }
    // Only the child holds the write ends now, so its end closes the pipes.
    output.write.close();
    error.write.close();

    const std::uint64_t start = nowNanoseconds();
    const double limitDouble = timeout * 1e9;
    const std::uint64_t limit = limitDouble >= 18446744073709551616.0
                                    ? UINT64_MAX
                                    : static_cast<std::uint64_t>(limitDouble);

    std::optional<StopReason> stopReason;
    if (!child.hasExited()) {
        for (;;) {
            if (isCancelled(cancellation)) {
                stopReason = StopReason::cancellation;
                break;
            }
            if (nowNanoseconds() - start >= limit) {
                stopReason = StopReason::timeout;
                break;
            }
            child.pump(roundNanoseconds, false);
            if (child.hasExited())
                break;
        }
    }

    if (stopReason) {
        child.signal(SIGTERM);
        const std::uint64_t terminated = nowNanoseconds();
        while (nowNanoseconds() - terminated < terminateGraceNanoseconds) {
            child.pump(roundNanoseconds, false);
            if (child.hasExited())
                break;
        }
        if (!child.hasExited()) {
            child.signal(SIGKILL);
            while (!child.hasExited())
                child.pump(roundNanoseconds, false);
        }
    }

    // The child has ended. Whatever it wrote is in the pipes already; only a descendant that
    // inherited them can keep them open, and it gets a short grace, not the whole run.
    child.pump(static_cast<std::uint64_t>(pipeDrainGraceMilliseconds) * 1'000'000, true);
    child.closePipes();
    output.read.close();
    error.read.close();

    if (stopReason == StopReason::timeout)
        throw fail(Failure::timedOut(timeout));
    if (stopReason == StopReason::cancellation)
        throw fail(Failure::cancelled());

    Result result;
    result.exitCode = child.status();
    result.standardOutput = child.output().storage();
    result.standardError = child.error().storage();
    if (result.exitCode != 0) {
        throw fail(Failure::nonZero(result.exitCode, std::move(result.standardOutput),
                                    std::move(result.standardError)));
    }
    return result;
}

}  // namespace mavrelund::MediaProcessRunner
