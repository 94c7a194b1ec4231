// The tool search on real folders: order, explicit paths per platform, repeats, and what
// counts as a usable tool.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/MediaToolLocator.hpp"
#include "media/tests/MediaTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace mavrelund::testing;
using MediaToolLocator::Context;
using MediaToolLocator::Platform;
using MediaToolLocator::Tool;

void makeTool(const fs::path& path, bool executable = true) {
    fs::create_directories(path.parent_path());
    writeFile(path, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
}

TEST(MediaToolLocator, ToolRawValues) {
    EXPECT_EQ(toRaw(Tool::ffmpeg), "ffmpeg");
    EXPECT_EQ(fromRaw<Tool>("wvunpack"), Tool::wvunpack);
    EXPECT_FALSE(fromRaw<Tool>("FFmpeg"));
    EXPECT_FALSE(fromRaw<Tool>("ffmpeg.exe"));
    EXPECT_EQ(MediaToolLocator::environmentVariable(Tool::ffprobe), "PT_FFPROBE");
}

TEST(MediaToolLocator, CandidatesInOrderWithoutRepeats) {
    struct Row {
        const char* name;
        Context context;
        Tool tool;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"both folders and the variable",
         {"/app/bin", "/app/share", {{"PT_FFPROBE", "/opt/ffprobe"}}, Platform::linux},
         Tool::ffprobe,
         {"/app/bin/MediaTools/ffprobe", "/app/bin/ffprobe", "/app/share/MediaTools/ffprobe",
          "/app/share/ffprobe", "/opt/ffprobe"}},
        {"executable folder equal to resource folder",
         {"/app", "/app/./x/..", {}, Platform::macOS},
         Tool::ffmpeg,
         {"/app/MediaTools/ffmpeg", "/app/ffmpeg"}},
        {"relative variable ignored",
         {std::nullopt, std::nullopt, {{"PT_FFMPEG", "bin/ffmpeg"}}, Platform::linux},
         Tool::ffmpeg,
         {}},
        {"empty variable ignored",
         {std::nullopt, std::nullopt, {{"PT_FFMPEG", ""}}, Platform::macOS},
         Tool::ffmpeg,
         {}},
        {"variable of another tool ignored",
         {std::nullopt, std::nullopt, {{"PT_FFMPEG", "/x/ffmpeg"}}, Platform::linux},
         Tool::wvunpack,
         {}},
        {"variable that repeats a folder candidate",
         {"/app", std::nullopt, {{"PT_FFMPEG", "/app/./ffmpeg"}}, Platform::linux},
         Tool::ffmpeg,
         {"/app/MediaTools/ffmpeg", "/app/ffmpeg"}},
        {"windows names end in .exe",
         {"C:\\App", std::nullopt, {{"PT_FFMPEG", "C:\\tools\\ffmpeg.exe"}}, Platform::windows},
         Tool::ffmpeg,
         {"C:\\App/MediaTools/ffmpeg.exe", "C:\\App/ffmpeg.exe", "C:\\tools\\ffmpeg.exe"}},
        {"windows share path",
         {std::nullopt,
          std::nullopt,
          {{"PT_FFMPEG", "\\\\server\\tools\\ffmpeg.exe"}},
          Platform::windows},
         Tool::ffmpeg,
         {"\\\\server\\tools\\ffmpeg.exe"}},
        {"windows drive-relative text refused",
         {std::nullopt, std::nullopt, {{"PT_FFMPEG", "C:ffmpeg.exe"}}, Platform::windows},
         Tool::ffmpeg,
         {}},
        {"a windows path on linux refused",
         {std::nullopt, std::nullopt, {{"PT_FFMPEG", "C:\\tools\\ffmpeg"}}, Platform::linux},
         Tool::ffmpeg,
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> got;
        for (const auto& candidate : MediaToolLocator::candidates(row.tool, row.context))
            got.push_back(candidate.string());
        EXPECT_EQ(got, row.expected);
    }
}

TEST(MediaToolLocator, PathOfFirstUsableTool) {
    TemporaryFolder folder;
    const fs::path bin = folder / "bin";
    const fs::path share = folder / "share";
    const fs::path explicitTool = folder / "opt" / "ffprobe";
    makeTool(explicitTool);

    struct Row {
        const char* name;
        std::function<void()> arrange;
        Platform platform;
        std::optional<fs::path> expected;
    };
    const std::vector<Row> rows = {
        {"only the variable's tool", [] {}, Platform::linux, explicitTool},
        {"the tool beside the executable wins over the variable",
         [&] { makeTool(bin / "MediaTools" / "ffprobe"); }, Platform::linux,
         bin / "MediaTools" / "ffprobe"},
        {"a non-executable file is skipped on linux",
         [&] {
             fs::remove_all(bin);
             makeTool(bin / "ffprobe", false);
         },
         Platform::linux, explicitTool},
        {"a folder named like the tool is skipped",
         [&] {
             fs::remove_all(bin);
             fs::create_directories(bin / "MediaTools" / "ffprobe");
         },
         Platform::macOS, explicitTool},
        {"a link to an executable qualifies",
         [&] {
             fs::remove_all(share);
             fs::create_directories(share / "MediaTools");
             fs::create_symlink(explicitTool, share / "MediaTools" / "ffprobe");
         },
         Platform::linux, share / "MediaTools" / "ffprobe"},
        {"a dangling link does not",
         [&] {
             fs::remove(share / "MediaTools" / "ffprobe");
             fs::create_symlink(folder / "nowhere", share / "MediaTools" / "ffprobe");
         },
         Platform::linux, explicitTool},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        const Context context{bin, share, {{"PT_FFPROBE", explicitTool.string()}}, row.platform};
        const auto found = MediaToolLocator::path(Tool::ffprobe, context);
        if (row.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, row.expected->string());
        } else {
            EXPECT_FALSE(found.has_value());
        }
    }
}

TEST(MediaToolLocator, WindowsAcceptsAnyFileButNoFolder) {
    TemporaryFolder folder;
    makeTool(folder / "MediaTools" / "ffmpeg.exe", false);
    fs::create_directories(folder / "ffprobe.exe");
    const Context windows{folder.path(), std::nullopt, {}, Platform::windows};
    EXPECT_EQ(MediaToolLocator::path(Tool::ffmpeg, windows),
              (folder / "MediaTools" / "ffmpeg.exe").string());
    EXPECT_FALSE(MediaToolLocator::path(Tool::ffprobe, windows));
    const Context linux{folder.path(), std::nullopt, {}, Platform::linux};
    EXPECT_FALSE(MediaToolLocator::path(Tool::ffmpeg, linux));
}

TEST(MediaToolLocator, CurrentContextFindsTheBuildsMediaTools) {
    const Context context = Context::current();
    ASSERT_TRUE(context.executableDirectory.has_value());
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ASSERT_GT(length, 0);
    EXPECT_EQ(*context.executableDirectory, fs::path(std::string(buffer, length)).parent_path());
    EXPECT_EQ(context.platform, Platform::linux);
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(context.environment.at("HOME"), home);
    }
    if (!hasProgram("/usr/bin/ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    EXPECT_EQ(MediaToolLocator::path(Tool::ffprobe, context),
              (*context.executableDirectory / "MediaTools" / "ffprobe").string());
}

}  // namespace
}  // namespace mavrelund
