#include "core/log/ConversionLog.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/CheckedArithmetic.hpp"
#include "platform/PlatformDirectories.hpp"

namespace mavrelund::ConversionLog {

namespace {

constexpr std::string_view truncationMarker = "[log truncated]\n";
static_assert(truncationMarker.size() == 16);

// Writes `text` followed by `ending` to `descriptor`, resuming after partial writes and
// interruptions. Returns false on the first failure, leaving errno as the call set it.
bool writeFully(int descriptor, std::string_view text, std::string_view ending) noexcept {
    iovec parts[2] = {
        {const_cast<char*>(text.data()), text.size()},
        {const_cast<char*>(ending.data()), ending.size()},
    };
    iovec* next = parts;
    int count = 2;
    while (count > 0) {
        if (next->iov_len == 0) {
            ++next;
            --count;
            continue;
        }
        const ssize_t written = writev(descriptor, next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        auto left = static_cast<std::size_t>(written);
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return true;
}

// Standard error may be a pipe whose reader is gone; the write must then fail quietly rather
// than kill the process with SIGPIPE. The signal is blocked on this thread for the write and a
// SIGPIPE the write raised is taken off the pending set before the old mask comes back.
void writeToStandardError(std::string_view message) noexcept {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    const bool blocked = pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous) == 0;

    const bool brokenPipe = !writeFully(STDERR_FILENO, message, "\n") && errno == EPIPE;

    if (blocked) {
        if (brokenPipe && !alreadyPending) {
            const timespec immediately{};
            while (sigtimedwait(&pipeSignal, nullptr, &immediately) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

void closeIgnoringErrors(int descriptor) noexcept {
    if (descriptor >= 0)
        close(descriptor);
}

// Creates the folders, then opens the file at `url` for writing, emptied. A symbolic link at
// the path is replaced by a regular file rather than followed, and anything that is not a
// regular file (a FIFO would block the open or every write) is refused. Returns -1 when no file
// could be opened; the reasons do not matter to the caller.
int openLogFile(const std::filesystem::path& url) {
    std::error_code ignored;
    std::filesystem::create_directories(url.parent_path(), ignored);

    constexpr int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    constexpr mode_t mode = S_IRUSR | S_IWUSR;
    int descriptor = open(url.c_str(), flags, mode);
    if (descriptor < 0 && errno == ELOOP) {
        struct stat link {};
        if (lstat(url.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && unlink(url.c_str()) == 0) {
            descriptor = open(url.c_str(), flags | O_EXCL, mode);
        }
    }
    if (descriptor < 0)
        return -1;

    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ftruncate(descriptor, 0) != 0) {
        closeIgnoringErrors(descriptor);
        return -1;
    }
    return descriptor;
}

// The process-wide state. Every operation holds the lock for its whole duration.
class State final {
  public:
    Scope beginScope(const std::filesystem::path& url, std::int64_t maxBytes) {
        const Scope scope{Uuid::random()};
        std::lock_guard guard(lock_);
        // The new file is opened before the entry is pushed so that a failed allocation
        // leaves the state as it was; nothing outside the lock can tell the order apart.
        const int opened = openLogFile(url);
        try {
            scopes_.push_back(Saved{scope.id, redirected_, file_, remaining_});
        } catch (...) {
            closeIgnoringErrors(opened);
            throw;
        }
        file_ = opened;
        remaining_ = maxBytes < 1 ? 0 : maxBytes;
        redirected_ = true;  // also without a file: the scope's lines are dropped, not echoed
        return scope;
    }

    void endScope(const Scope& scope) noexcept {
        std::lock_guard guard(lock_);
        if (scopes_.empty() || scopes_.back().id != scope.id)
            return;
        closeIgnoringErrors(file_);
        const Saved& saved = scopes_.back();
        redirected_ = saved.redirected;
        file_ = saved.file;
        remaining_ = saved.remaining;
        scopes_.pop_back();
    }

    void log(std::string_view message) noexcept {
        const std::uint64_t lineBytes =
            checkedAdd<std::uint64_t>(message.size(), 1).value_or(UINT64_MAX);

        std::lock_guard guard(lock_);
        if (!redirected_) {
            writeToStandardError(message);
            return;
        }
        if (file_ < 0)
            return;
        if (remaining_ < 16 || static_cast<std::uint64_t>(remaining_ - 16) < lineBytes) {
            const auto markerBytes =
                static_cast<std::size_t>(std::min<std::int64_t>(16, remaining_));
            writeFully(file_, truncationMarker.substr(0, markerBytes), {});
            closeIgnoringErrors(file_);
            file_ = -1;
            return;
        }
        remaining_ -= static_cast<std::int64_t>(lineBytes);
        writeFully(file_, message, "\n");
    }

  private:
    // What was current when a scope began; its file stays open while inner scopes run.
    struct Saved {
        Uuid id;
        bool redirected = false;
        int file = -1;
        std::int64_t remaining = 0;
    };

    std::mutex lock_;
    bool redirected_ = false;
    int file_ = -1;
    std::int64_t remaining_ = 0;  // bytes the current file may still take, marker included
    std::vector<Saved> scopes_;   // innermost last
};

State& state() {
    // Made on first use and deliberately never destroyed. A static object would be destroyed
    // at exit in an order relative to other translation units' statics that nobody controls,
    // and a line logged from another static destructor or an exit handler would then touch a
    // dead mutex. The leaked object (one lock, a few words, open descriptors the kernel closes
    // at exit) stays valid until the process is gone.
    static State* const instance = new State();
    return *instance;
}

}  // namespace

std::filesystem::path logFileURL() {
    return PlatformDirectories::stateHome() / "Mavrelund" / "last-conversion.log";
}

Scope beginScope(const std::filesystem::path& url, std::int64_t maxBytes) {
    return state().beginScope(url, maxBytes);
}

void endScope(const Scope& scope) noexcept {
    state().endScope(scope);
}

void log(std::string_view message) noexcept {
    state().log(message);
}

}  // namespace mavrelund::ConversionLog
