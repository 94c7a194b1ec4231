#include "core/log/ConversionLog.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformDirectories.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;

const std::string marker = "[log truncated]\n";

std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << content;
}

// Sends everything written to file descriptor 2 into a temporary file until destroyed.
class StandardErrorCapture {
  public:
    explicit StandardErrorCapture(const fs::path& file) : file_(file) {
        saved_ = dup(STDERR_FILENO);
        const int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(target, STDERR_FILENO);
        close(target);
    }
    ~StandardErrorCapture() { restore(); }

    std::string text() {
        restore();
        return readFile(file_);
    }

  private:
    void restore() {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    fs::path file_;
    int saved_ = -1;
};

// Ends a scope a failing test left open, so later tests start from standard error.
class OpenScope {
  public:
    OpenScope(const fs::path& url, std::int64_t maxBytes)
        : scope_(ConversionLog::beginScope(url, maxBytes)) {}
    ~OpenScope() { ConversionLog::endScope(scope_); }
    const ConversionLog::Scope& scope() const { return scope_; }

  private:
    ConversionLog::Scope scope_;
};

class ConversionLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "conversion-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
};

TEST_F(ConversionLogTest, LinesWithoutScopeGoToStandardError) {
    StandardErrorCapture capture(folder_ / "stderr");
    ConversionLog::log("Conversion started");
    ConversionLog::log("");
    ConversionLog::log("two\nlines");
    ConversionLog::log("Grüße");
    EXPECT_EQ(capture.text(), "Conversion started\n\ntwo\nlines\nGrüße\n");
}

TEST_F(ConversionLogTest, BudgetCapsTheFileAndEndsItWithTheMarker) {
    struct Case {
        const char* name;
        std::int64_t budget;
        std::vector<std::string> lines;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"budget 0 writes nothing", 0, {"abc", "def"}, ""},
        {"negative budget writes nothing", -7, {"abc"}, ""},
        {"budget 20 takes a 4-byte line, then the whole marker",
         20,
         {"abc", "x", "dropped"},
         "abc\n" + marker},
        {"budget 10 takes the first 10 marker bytes", 10, {"a", "b"}, marker.substr(0, 10)},
        {"budget 15 takes all but the last marker byte", 15, {""}, marker.substr(0, 15)},
        {"budget 16 any line gives the marker alone", 16, {"", "x"}, marker},
        {"line of exactly remaining minus 16 bytes fits",
         26,
         {"123456789", "next"},
         "123456789\n" + marker},
        {"one byte more gives the marker", 26, {"1234567890", "next"}, marker},
        {"empty message is a single line feed", 100, {""}, "\n"},
        {"line feeds inside are kept", 100, {"a\nb", "c"}, "a\nb\nc\n"},
        {"UTF-8 text counts its bytes, not its characters",
         22,
         {"\xC3\xA9t\xC3\xA9", "x"},  // "été" and line feed: 6 bytes, leaving 16
         "\xC3\xA9t\xC3\xA9\n" + marker},
        {"UTF-8 line one byte too long", 21, {"\xC3\xA9t\xC3\xA9"}, marker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path url = folder_ / "case.log";
        StandardErrorCapture capture(folder_ / "stderr");
        {
            const OpenScope scope(url, c.budget);
            for (const std::string& line : c.lines)
                ConversionLog::log(line);
            EXPECT_EQ(readFile(url), c.expected);
        }
        EXPECT_EQ(readFile(url), c.expected);
        EXPECT_EQ(capture.text(), "") << "nothing of a scope may reach standard error";
    }
}

TEST_F(ConversionLogTest, DefaultBudgetKeepsLinesUpToSixteenBytesBeforeTheEnd) {
    const fs::path url = folder_ / "default.log";
    const std::string line(999, 'x');  // 1000 bytes with the line feed
    {
        const OpenScope scope(url, ConversionLog::defaultMaxBytes);
        for (int i = 0; i < 4200; ++i)
            ConversionLog::log(line);
    }
    const std::string content = readFile(url);
    // 4194 lines take 4,194,000 bytes; the next would pass 4,194,288.
    EXPECT_EQ(content.size(), 4194000u + marker.size());
    EXPECT_EQ(content.substr(content.size() - marker.size()), marker);
    EXPECT_EQ(content.find(marker), 4194000u);
}

TEST_F(ConversionLogTest, BeginningAScopeEmptiesThePreviousLog) {
    const fs::path url = folder_ / "Logs" / "Mavrelund" / "last-conversion.log";
    {
        const OpenScope scope(url, 100);  // creates the missing folders
        ConversionLog::log("first run");
    }
    EXPECT_EQ(readFile(url), "first run\n");
    writeFile(url, std::string(500, 'o'));
    {
        const OpenScope scope(url, 100);
        EXPECT_EQ(readFile(url), "");
        ConversionLog::log("second run");
    }
    EXPECT_EQ(readFile(url), "second run\n");
}

TEST_F(ConversionLogTest, NestedScopesRestoreTheOuterFileAndItsBudget) {
    const fs::path outerURL = folder_ / "outer.log";
    const fs::path innerURL = folder_ / "inner" / "inner.log";
    StandardErrorCapture capture(folder_ / "stderr");
    const ConversionLog::Scope outer = ConversionLog::beginScope(outerURL, 30);
    ConversionLog::log("outer1");  // 7 bytes, 23 left
    const ConversionLog::Scope inner = ConversionLog::beginScope(innerURL, 100);
    ConversionLog::log("inner");
    EXPECT_NE(inner, outer);
    ConversionLog::endScope(inner);
    ConversionLog::log("x");     // 2 bytes, 21 left
    ConversionLog::log("1234");  // 5 bytes, exactly 16 left
    ConversionLog::log("y");     // marker
    ConversionLog::log("dropped");
    ConversionLog::endScope(outer);
    ConversionLog::log("back on standard error");

    EXPECT_EQ(readFile(outerURL), "outer1\nx\n1234\n" + marker);
    EXPECT_EQ(readFile(innerURL), "inner\n");
    EXPECT_EQ(capture.text(), "back on standard error\n");
}

TEST_F(ConversionLogTest, AnExhaustedInnerScopeLeavesTheOuterOneWriting) {
    const fs::path outerURL = folder_ / "outer.log";
    const fs::path innerURL = folder_ / "inner.log";
    const OpenScope outer(outerURL, 100);
    ConversionLog::log("before");
    {
        const OpenScope inner(innerURL, 0);
        ConversionLog::log("dropped");
        ConversionLog::log("dropped too");
    }
    ConversionLog::log("after");
    EXPECT_EQ(readFile(outerURL), "before\nafter\n");
    EXPECT_EQ(readFile(innerURL), "");
}

TEST_F(ConversionLogTest, OnlyTheInnermostScopeCanEnd) {
    const fs::path outerURL = folder_ / "outer.log";
    const fs::path innerURL = folder_ / "inner.log";
    StandardErrorCapture capture(folder_ / "stderr");
    const ConversionLog::Scope outer = ConversionLog::beginScope(outerURL, 100);
    ConversionLog::log("o1");
    const ConversionLog::Scope inner = ConversionLog::beginScope(innerURL, 100);

    ConversionLog::endScope(outer);  // not innermost: nothing happens
    ConversionLog::log("i1");
    ConversionLog::endScope(ConversionLog::Scope{Uuid::random()});  // never begun
    ConversionLog::log("i2");

    ConversionLog::endScope(inner);
    ConversionLog::log("o2");
    ConversionLog::endScope(inner);  // second end: nothing happens
    ConversionLog::log("o3");

    ConversionLog::endScope(outer);
    ConversionLog::endScope(outer);  // second end of the outermost: still standard error
    ConversionLog::log("e1");

    EXPECT_EQ(readFile(outerURL), "o1\no2\no3\n");
    EXPECT_EQ(readFile(innerURL), "i1\ni2\n");
    EXPECT_EQ(capture.text(), "e1\n");
}

TEST_F(ConversionLogTest, UnopenableFileDropsLinesQuietly) {
    const fs::path blocker = folder_ / "not-a-folder";
    writeFile(blocker, "plain file");
    struct Case {
        const char* name;
        fs::path url;
    };
    const std::vector<Case> cases = {
        {"parent is a regular file", blocker / "Mavrelund" / "last-conversion.log"},
        {"path is a folder", folder_},
        {"empty path", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardErrorCapture capture(folder_ / "stderr");
        {
            const OpenScope scope(c.url, 100);
            ConversionLog::log("lost");
        }
        ConversionLog::log("after the scope");
        EXPECT_EQ(capture.text(), "after the scope\n");
    }
    EXPECT_EQ(readFile(blocker), "plain file");
}

TEST_F(ConversionLogTest, HostilePathsNeitherHangNorWriteElsewhere) {
    // A symbolic link at the log path is replaced, not followed into its target.
    const fs::path target = folder_ / "target.txt";
    writeFile(target, "keep me");
    const fs::path linked = folder_ / "linked.log";
    fs::create_symlink(target, linked);
    {
        const OpenScope scope(linked, 100);
        ConversionLog::log("line");
    }
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(linked));
    EXPECT_EQ(readFile(linked), "line\n");

    // A FIFO with no reader would block an ordinary open for writing.
    const fs::path fifo = folder_ / "fifo.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    StandardErrorCapture capture(folder_ / "stderr");
    {
        const OpenScope scope(fifo, 100);
        ConversionLog::log("dropped");
    }
    EXPECT_EQ(capture.text(), "");
}

TEST_F(ConversionLogTest, ConcurrentLinesStayWholeAndWithinBudget) {
    constexpr int threads = 8;
    constexpr int linesPerThread = 400;
    auto lineOf = [](int thread, int index) {
        // Lengths vary so that a torn write would show as a malformed line.
        return "t" + std::to_string(thread) + "-" + std::to_string(index) + ":" +
               std::string(static_cast<std::size_t>(index % 37), static_cast<char>('a' + thread));
    };
    auto run = [&](const fs::path& url, std::int64_t budget) {
        const OpenScope scope(url, budget);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = 0; i < linesPerThread; ++i)
                    ConversionLog::log(lineOf(t, i));
            });
        }
        for (std::thread& worker : workers)
            worker.join();
    };

    for (const std::int64_t budget : {std::int64_t{10'000'000}, std::int64_t{20'000}}) {
        SCOPED_TRACE(budget);
        const fs::path url = folder_ / ("concurrent-" + std::to_string(budget) + ".log");
        run(url, budget);
        std::string content = readFile(url);
        ASSERT_LE(content.size(), static_cast<std::size_t>(budget));
        const bool truncated =
            content.size() >= marker.size() &&
            content.compare(content.size() - marker.size(), marker.size(), marker) == 0;
        EXPECT_EQ(truncated, budget < 100'000);
        if (truncated)
            content.resize(content.size() - marker.size());

        std::map<int, int> nextIndex;  // each thread's lines appear in its own order
        std::size_t count = 0;
        std::istringstream lines(content);
        for (std::string line; std::getline(lines, line);) {
            int thread = -1;
            int index = -1;
            char separator = 0;
            ASSERT_FALSE(line.empty());
            std::istringstream fields(line.substr(1));
            fields >> thread >> separator >> index;
            ASSERT_TRUE(line[0] == 't' && thread >= 0 && thread < threads) << line;
            ASSERT_EQ(line, lineOf(thread, index));
            EXPECT_EQ(index, nextIndex[thread]++) << line;
            ++count;
        }
        if (!truncated) {
            EXPECT_EQ(count, static_cast<std::size_t>(threads * linesPerThread));
        }
    }
}

TEST_F(ConversionLogTest, DefaultFileLivesInTheStateFolder) {
    struct Case {
        const char* name;
        PlatformDirectories::ScopedOverride::Environment environment;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"default state folder", {}, "/home/tester/.local/state/Mavrelund/last-conversion.log"},
        {"XDG_STATE_HOME",
         {{"XDG_STATE_HOME", "/var/st"}},
         "/var/st/Mavrelund/last-conversion.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformDirectories::ScopedOverride scoped("/home/tester", c.environment);
        EXPECT_EQ(ConversionLog::logFileURL(), c.expected);
    }
    EXPECT_EQ(ConversionLog::defaultMaxBytes, 4194304);
}

TEST_F(ConversionLogTest, LinesLoggedWhileTheProcessExitsStillArrive) {
    const fs::path url = folder_ / "exit.log";
    EXPECT_EXIT(
        {
            struct LogsWhenDestroyed {
                ~LogsWhenDestroyed() { ConversionLog::log("from a static destructor"); }
            };
            static LogsWhenDestroyed logger;
            std::atexit([] { ConversionLog::log("from an exit handler"); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "from an exit handler\nfrom a static destructor\n");
    EXPECT_EXIT(
        {
            static const fs::path logURL = url;
            std::atexit([] {
                ConversionLog::beginScope(logURL, 100);
                ConversionLog::log("into the file at exit");
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(url), "into the file at exit\n");
}

}  // namespace
}  // namespace mavrelund
