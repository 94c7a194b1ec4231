#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/Error.hpp"

namespace mavrelund {

// Failures of the per-user folder lookups.
class PlatformDirectoriesError final : public Error {
  public:
    enum class Case {
        homeUnavailable,  // neither $HOME nor the password database names a home folder
        invalidPrefix,    // a temporary folder prefix that is not a plain name part
        operationFailed,  // a system call failed; `operation`, `path` and `errorNumber` say which
    };

    static PlatformDirectoriesError homeUnavailable();
    static PlatformDirectoriesError invalidPrefix(std::string prefix);
    static PlatformDirectoriesError operationFailed(std::string operation,
                                                    std::filesystem::path path, int errorNumber);

    Case errorCase() const noexcept { return case_; }
    const std::string& operation() const noexcept { return operation_; }
    const std::filesystem::path& path() const noexcept { return path_; }
    int errorNumber() const noexcept { return errorNumber_; }

  private:
    PlatformDirectoriesError(Case errorCase, const std::string& text);

    Case case_;
    std::string operation_;
    std::filesystem::path path_;
    int errorNumber_ = 0;
};

// Where the program keeps its per-user files, its resources and its helper programs. The
// per-user places follow the XDG base directories; values of XDG variables that are empty or
// not absolute are ignored, as the XDG rules require. Each function returns the base folder;
// callers add "Mavrelund/..." themselves (user defaults live under configHome() / "Mavrelund").
namespace PlatformDirectories {

// $HOME when it is an absolute path, else the home folder of the password database entry of
// the real user. Throws PlatformDirectoriesError (homeUnavailable) when neither gives one.
std::filesystem::path home();

// $XDG_STATE_HOME, else home()/.local/state. Logs live here.
std::filesystem::path stateHome();
// $XDG_DATA_HOME, else home()/.local/share. Application data lives here.
std::filesystem::path dataHome();
// $XDG_CACHE_HOME, else home()/.cache.
std::filesystem::path cacheHome();
// $XDG_CONFIG_HOME, else home()/.config.
std::filesystem::path configHome();

// Creates a fresh folder readable only by the user (mode 0700) under $TMPDIR (when absolute)
// or /tmp, named `prefix` followed by six random characters, and returns its path. The prefix
// is one name part: it must not contain "/" or NUL. Throws PlatformDirectoriesError.
std::filesystem::path makePrivateTemporaryDirectory(std::string_view prefix);

// The folder above the one holding the running executable (<prefix>/bin/program).
// Throws PlatformDirectoriesError when the executable's path cannot be read.
std::filesystem::path installPrefix();
// installPrefix()/share/mavrelund: read-only resources.
std::filesystem::path resourceDirectory();
// installPrefix()/libexec/mavrelund: helper programs.
std::filesystem::path helperDirectory();

class OverrideRegistry;

// For tests: while an instance lives, home() answers `home` and the variables $XDG_* and
// $TMPDIR are looked up in `environment` only, so the real user's folders and settings are
// never touched. Applies to the whole process; reads
// from other threads are safe. Instances nest; ending one restores what was active before it.
class ScopedOverride final {
  public:
    using Environment = std::map<std::string, std::string>;

    explicit ScopedOverride(std::filesystem::path home, Environment environment = {});
    ~ScopedOverride();

    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

  private:
    friend class OverrideRegistry;

    std::filesystem::path home_;
    Environment environment_;
    ScopedOverride* previous_ = nullptr;  // the override this one hides, guarded by the registry
};

}  // namespace PlatformDirectories
}  // namespace mavrelund
