#include "platform/PlatformDirectories.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using PlatformDirectories::ScopedOverride;

// Sets or clears one process environment variable for the life of the object.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            previous_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

  private:
    std::string name_;
    std::optional<std::string> previous_;
};

class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "directories-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::optional<fs::path> passwordDatabaseHome() {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return fs::path(entry->pw_dir);
}

struct Places {
    fs::path state;
    fs::path data;
    fs::path cache;
    fs::path config;
};

Places currentPlaces() {
    return {PlatformDirectories::stateHome(), PlatformDirectories::dataHome(),
            PlatformDirectories::cacheHome(), PlatformDirectories::configHome()};
}

void expectPlaces(const Places& actual, const Places& expected) {
    EXPECT_EQ(actual.state, expected.state);
    EXPECT_EQ(actual.data, expected.data);
    EXPECT_EQ(actual.cache, expected.cache);
    EXPECT_EQ(actual.config, expected.config);
}

TEST(PlatformDirectories, MapsXdgVariablesUnderAnOverriddenHome) {
    const Places defaults{"/home/tester/.local/state", "/home/tester/.local/share",
                          "/home/tester/.cache", "/home/tester/.config"};
    struct Case {
        const char* name;
        ScopedOverride::Environment environment;
        Places expected;
    };
    const std::vector<Case> cases = {
        {"unset variables fall back below home", {}, defaults},
        {"absolute values are used",
         {{"XDG_STATE_HOME", "/x/state"},
          {"XDG_DATA_HOME", "/x/data"},
          {"XDG_CACHE_HOME", "/x/cache"},
          {"XDG_CONFIG_HOME", "/x/config"}},
         {"/x/state", "/x/data", "/x/cache", "/x/config"}},
        {"relative values are ignored",
         {{"XDG_STATE_HOME", "state"},
          {"XDG_DATA_HOME", "./data"},
          {"XDG_CACHE_HOME", "~/cache"},
          {"XDG_CONFIG_HOME", "config/"}},
         defaults},
        {"empty values are ignored",
         {{"XDG_STATE_HOME", ""},
          {"XDG_DATA_HOME", ""},
          {"XDG_CACHE_HOME", ""},
          {"XDG_CONFIG_HOME", ""}},
         defaults},
        {"each variable maps only its own place",
         {{"XDG_STATE_HOME", "/only/state"}, {"XDG_CONFIG_HOME", "relative"}},
         {"/only/state", defaults.data, defaults.cache, defaults.config}},
        {"HOME in the environment does not replace the overridden home",
         {{"HOME", "/elsewhere"}},
         defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedOverride scoped("/home/tester", c.environment);
        EXPECT_EQ(PlatformDirectories::home(), fs::path("/home/tester"));
        expectPlaces(currentPlaces(), c.expected);
    }
}

TEST(PlatformDirectories, OverrideHidesTheProcessEnvironment) {
    const EnvironmentVariable state("XDG_STATE_HOME", "/real/state");
    const EnvironmentVariable home("HOME", "/real/home");
    const ScopedOverride scoped("/test/home");
    EXPECT_EQ(PlatformDirectories::stateHome(), fs::path("/test/home/.local/state"));
    EXPECT_EQ(PlatformDirectories::home(), fs::path("/test/home"));
}

TEST(PlatformDirectories, ReadsTheProcessEnvironmentWithoutOverride) {
    const auto fromDatabase = passwordDatabaseHome();
    struct Case {
        const char* name;
        const char* home;
        const char* config;
        std::optional<fs::path> expectedHome;  // none: the password database entry
        std::optional<fs::path> expectedConfig;
    };
    const std::vector<Case> cases = {
        {"absolute HOME", "/srv/user", nullptr, fs::path("/srv/user"),
         fs::path("/srv/user/.config")},
        {"absolute XDG value", "/srv/user", "/etc/user-config", fs::path("/srv/user"),
         fs::path("/etc/user-config")},
        {"relative XDG value", "/srv/user", "conf", fs::path("/srv/user"),
         fs::path("/srv/user/.config")},
        {"unset HOME", nullptr, "/abs/config", std::nullopt, fs::path("/abs/config")},
        {"empty HOME", "", "/abs/config", std::nullopt, fs::path("/abs/config")},
        {"relative HOME", "some/where", "/abs/config", std::nullopt, fs::path("/abs/config")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable home("HOME", c.home);
        const EnvironmentVariable config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(PlatformDirectories::configHome(), c.expectedConfig);
        if (c.expectedHome) {
            EXPECT_EQ(PlatformDirectories::home(), *c.expectedHome);
        } else if (fromDatabase) {
            EXPECT_EQ(PlatformDirectories::home(), *fromDatabase);
        } else {
            try {
                PlatformDirectories::home();
                ADD_FAILURE() << "expected homeUnavailable";
            } catch (const PlatformDirectoriesError& error) {
                EXPECT_EQ(error.errorCase(), PlatformDirectoriesError::Case::homeUnavailable);
            }
        }
    }
}

TEST(PlatformDirectories, OverridesNestAndMayEndOutOfOrder) {
    auto outer = std::make_unique<ScopedOverride>("/outer");
    {
        const ScopedOverride inner("/inner");
        EXPECT_EQ(PlatformDirectories::home(), fs::path("/inner"));
    }
    EXPECT_EQ(PlatformDirectories::home(), fs::path("/outer"));

    auto middle = std::make_unique<ScopedOverride>("/middle");
    auto innermost = std::make_unique<ScopedOverride>("/innermost");
    middle.reset();  // ended while a newer one is still active
    EXPECT_EQ(PlatformDirectories::home(), fs::path("/innermost"));
    innermost.reset();
    EXPECT_EQ(PlatformDirectories::home(), fs::path("/outer"));
    outer.reset();

    const EnvironmentVariable home("HOME", "/after/overrides");
    EXPECT_EQ(PlatformDirectories::home(), fs::path("/after/overrides"));
}

TEST(PlatformDirectories, ConcurrentReadsNeverMixTwoOverrides) {
    const ScopedOverride base("/a");
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const fs::path state = PlatformDirectories::stateHome();
                if (state != fs::path("/a/.local/state") && state != fs::path("/b-state")) {
                    ++mixed;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        const ScopedOverride toggled("/b", {{"XDG_STATE_HOME", "/b-state"}});
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(mixed.load(), 0);
}

TEST(PlatformDirectories, PrivateTemporaryDirectoryIsFreshAndOwnerOnly) {
    const TemporaryFolder root;
    const ScopedOverride scoped("/home/tester", {{"TMPDIR", root.path().string()}});
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        const mode_t previous = umask(mask);
        const fs::path first = PlatformDirectories::makePrivateTemporaryDirectory("convert-");
        const fs::path second = PlatformDirectories::makePrivateTemporaryDirectory("convert-");
        umask(previous);

        EXPECT_NE(first, second);
        for (const fs::path& made : {first, second}) {
            EXPECT_EQ(made.parent_path(), root.path());
            const std::string name = made.filename().string();
            EXPECT_EQ(name.size(), std::string("convert-").size() + 6) << name;
            EXPECT_EQ(name.rfind("convert-", 0), 0u) << name;
            struct stat status {};
            ASSERT_EQ(lstat(made.c_str(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, 0700u);
            EXPECT_EQ(status.st_uid, getuid());
        }
    }
}

TEST(PlatformDirectories, PrivateTemporaryDirectoryFallsBackToTmp) {
    struct Case {
        const char* name;
        ScopedOverride::Environment environment;
    };
    const std::vector<Case> cases = {
        {"TMPDIR unset", {}},
        {"TMPDIR empty", {{"TMPDIR", ""}}},
        {"TMPDIR relative", {{"TMPDIR", "relative/tmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedOverride scoped("/home/tester", c.environment);
        const fs::path made = PlatformDirectories::makePrivateTemporaryDirectory("");
        EXPECT_EQ(made.parent_path(), fs::path("/tmp"));
        EXPECT_EQ(made.filename().string().size(), 6u);
        fs::remove(made);
    }
}

TEST(PlatformDirectories, PrivateTemporaryDirectoryRefusesPrefixesThatAreNotANamePart) {
    const TemporaryFolder root;
    const ScopedOverride scoped("/home/tester", {{"TMPDIR", root.path().string()}});
    for (const std::string& prefix :
         {std::string("a/b"), std::string("/abs"), std::string("../up"), std::string("x\0y", 3)}) {
        SCOPED_TRACE(prefix);
        try {
            PlatformDirectories::makePrivateTemporaryDirectory(prefix);
            ADD_FAILURE() << "expected invalidPrefix";
        } catch (const PlatformDirectoriesError& error) {
            EXPECT_EQ(error.errorCase(), PlatformDirectoriesError::Case::invalidPrefix);
        }
    }
    EXPECT_TRUE(fs::is_empty(root.path()));
}

TEST(PlatformDirectories, PrivateTemporaryDirectoryReportsAMissingRoot) {
    const TemporaryFolder root;
    const fs::path missing = root.path() / "missing";
    const ScopedOverride scoped("/home/tester", {{"TMPDIR", missing.string()}});
    try {
        PlatformDirectories::makePrivateTemporaryDirectory("job");
        ADD_FAILURE() << "expected operationFailed";
    } catch (const PlatformDirectoriesError& error) {
        EXPECT_EQ(error.errorCase(), PlatformDirectoriesError::Case::operationFailed);
        EXPECT_EQ(error.operation(), "mkdtemp");
        EXPECT_EQ(error.errorNumber(), ENOENT);
        EXPECT_EQ(error.path(), missing / "jobXXXXXX");
        EXPECT_EQ(std::string(error.what()), "mkdtemp failed for " +
                                                 (missing / "jobXXXXXX").string() + " (error " +
                                                 std::to_string(ENOENT) + ").");
    }
}

TEST(PlatformDirectories, InstallFoldersSitBesideTheExecutablesFolder) {
    const fs::path prefix = PlatformDirectories::installPrefix();
    ASSERT_TRUE(prefix.is_absolute());
    // This test program runs from <build>/platform/, so its prefix is the build folder.
    EXPECT_TRUE(fs::exists(prefix / "platform" / "platform_tests")) << prefix;
    EXPECT_EQ(PlatformDirectories::resourceDirectory(), prefix / "share" / "mavrelund");
    EXPECT_EQ(PlatformDirectories::helperDirectory(), prefix / "libexec" / "mavrelund");
}

}  // namespace
}  // namespace mavrelund
