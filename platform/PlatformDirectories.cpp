#include "platform/PlatformDirectories.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace mavrelund {

PlatformDirectoriesError::PlatformDirectoriesError(Case errorCase, const std::string& text)
    : Error(text), case_(errorCase) {}

PlatformDirectoriesError PlatformDirectoriesError::homeUnavailable() {
    return PlatformDirectoriesError(Case::homeUnavailable, "Could not determine the home folder.");
}

PlatformDirectoriesError PlatformDirectoriesError::invalidPrefix(std::string prefix) {
    return PlatformDirectoriesError(Case::invalidPrefix,
                                    "Not a valid temporary folder prefix: " + prefix);
}

PlatformDirectoriesError PlatformDirectoriesError::operationFailed(std::string operation,
                                                                   std::filesystem::path path,
                                                                   int errorNumber) {
    PlatformDirectoriesError error(Case::operationFailed, operation + " failed for " +
                                                              path.string() + " (error " +
                                                              std::to_string(errorNumber) + ").");
    error.operation_ = std::move(operation);
    error.path_ = std::move(path);
    error.errorNumber_ = errorNumber;
    return error;
}

namespace PlatformDirectories {

// The active override chain. The lock and the pointer are constant-initialised and trivially
// destructible, so lookups stay valid from other static constructors and destructors.
class OverrideRegistry {
  public:
    struct Reading {
        std::optional<std::filesystem::path> overriddenHome;  // set while an override is active
        std::optional<std::string> homeVariable;              // $HOME when none is active
        std::optional<std::string> value;                     // the variable asked for
    };

    // Reads from one layer under one lock, so a concurrent change of overrides never mixes a
    // test home with the real environment.
    static Reading read(const char* variable) {
        std::lock_guard guard(lock_);
        Reading reading;
        if (active_ != nullptr) {
            reading.overriddenHome = active_->home_;
            if (variable != nullptr) {
                const auto found = active_->environment_.find(variable);
                if (found != active_->environment_.end())
                    reading.value = found->second;
            }
            return reading;
        }
        if (const char* home = std::getenv("HOME"))
            reading.homeVariable = home;
        if (variable != nullptr) {
            if (const char* value = std::getenv(variable))
                reading.value = value;
        }
        return reading;
    }

    static void push(ScopedOverride* layer) {
        std::lock_guard guard(lock_);
        layer->previous_ = active_;
        active_ = layer;
    }

    // Removes `layer` wherever it sits, so overrides ended out of order still leave a
    // consistent chain.
    static void remove(ScopedOverride* layer) {
        std::lock_guard guard(lock_);
        if (active_ == layer) {
            active_ = layer->previous_;
            return;
        }
        for (ScopedOverride* above = active_; above != nullptr; above = above->previous_) {
            if (above->previous_ == layer) {
                above->previous_ = layer->previous_;
                return;
            }
        }
    }

  private:
    static constinit inline std::mutex lock_{};
    static constinit inline ScopedOverride* active_ = nullptr;
};

ScopedOverride::ScopedOverride(std::filesystem::path home, Environment environment)
    : home_(std::move(home)), environment_(std::move(environment)) {
    OverrideRegistry::push(this);
}

ScopedOverride::~ScopedOverride() {
    OverrideRegistry::remove(this);
}

namespace {

bool isUsableAbsolute(const std::optional<std::string>& value) {
    return value.has_value() && !value->empty() && value->front() == '/';
}

std::optional<std::filesystem::path> passwordDatabaseHome() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::size_t size = suggested > 0 ? static_cast<std::size_t>(suggested) : 16384;
    constexpr std::size_t largest = 1 << 20;
    while (size <= largest) {
        std::vector<char> buffer(size);
        passwd entry{};
        passwd* result = nullptr;
        const int status = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result);
        if (status == ERANGE) {
            size *= 2;
            continue;
        }
        if (status != 0 || result == nullptr || result->pw_dir == nullptr)
            return std::nullopt;
        const std::string directory = result->pw_dir;
        if (directory.empty() || directory.front() != '/')
            return std::nullopt;
        return std::filesystem::path(directory);
    }
    return std::nullopt;
}

std::filesystem::path homeFrom(const OverrideRegistry::Reading& reading) {
    if (reading.overriddenHome)
        return *reading.overriddenHome;
    if (isUsableAbsolute(reading.homeVariable))
        return std::filesystem::path(*reading.homeVariable);
    if (auto fromDatabase = passwordDatabaseHome())
        return *fromDatabase;
    throw PlatformDirectoriesError::homeUnavailable();
}

std::filesystem::path baseDirectory(const char* variable, const char* defaultBelowHome) {
    const OverrideRegistry::Reading reading = OverrideRegistry::read(variable);
    if (isUsableAbsolute(reading.value))
        return std::filesystem::path(*reading.value);
    return homeFrom(reading) / defaultBelowHome;
}

std::filesystem::path temporaryRoot() {
    const OverrideRegistry::Reading reading = OverrideRegistry::read("TMPDIR");
    if (isUsableAbsolute(reading.value))
        return std::filesystem::path(*reading.value);
    return "/tmp";
}

}  // namespace

std::filesystem::path home() {
    return homeFrom(OverrideRegistry::read(nullptr));
}

std::filesystem::path stateHome() {
    return baseDirectory("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path dataHome() {
    return baseDirectory("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path cacheHome() {
    return baseDirectory("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path configHome() {
    return baseDirectory("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path makePrivateTemporaryDirectory(std::string_view prefix) {
    if (prefix.find('/') != std::string_view::npos || prefix.find('\0') != std::string_view::npos) {
        throw PlatformDirectoriesError::invalidPrefix(std::string(prefix));
    }
    std::string pattern = temporaryRoot().string();
    if (pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    pattern += "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw PlatformDirectoriesError::operationFailed("mkdtemp", pattern, errno);
    }
    const std::filesystem::path created(buffer.data());

    // mkdtemp asks for 0700 but the umask may take bits away; set the mode on the folder we
    // just made (not on whatever a path might name by now) so the owner can always use it.
    const int descriptor = open(created.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 || fchmod(descriptor, S_IRWXU) != 0) {
        const int error = errno;
        if (descriptor >= 0)
            close(descriptor);
        rmdir(created.c_str());
        throw PlatformDirectoriesError::operationFailed("chmod", created, error);
    }
    close(descriptor);
    return created;
}

std::filesystem::path installPrefix() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute()) {
        throw PlatformDirectoriesError::operationFailed("readlink", "/proc/self/exe",
                                                        error ? error.value() : EINVAL);
    }
    return executable.parent_path().parent_path();
}

std::filesystem::path resourceDirectory() {
    return installPrefix() / "share" / "mavrelund";
}

std::filesystem::path helperDirectory() {
    return installPrefix() / "libexec" / "mavrelund";
}

}  // namespace PlatformDirectories
}  // namespace mavrelund
