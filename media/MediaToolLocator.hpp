#pragma once

#include "platform/EnumRaw.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Finds the outside media tools. A copy shipped beside the program wins over the one an
// environment variable names; PATH is never searched. The search depends only on the context
// it is given, so a context may describe another layout, environment or platform.
namespace MediaToolLocator {

enum class Tool { ffmpeg, ffprobe, wvunpack };
MAVRELUND_ENUM_RAW(Tool, {Tool::ffmpeg, "ffmpeg"}, {Tool::ffprobe, "ffprobe"},
                   {Tool::wvunpack, "wvunpack"})

// `linux` follows the macOS rules: absolute paths begin with "/", a tool must be executable.
// (The project builds without GNU extensions, where `linux` is no predefined macro.)
enum class Platform { macOS, windows, linux };

struct Context {
    // The folder that holds the program's executable.
    std::optional<std::filesystem::path> executableDirectory;
    // The program's resource folder.
    std::optional<std::filesystem::path> resourceDirectory;
    std::map<std::string, std::string> environment;
    Platform platform = Platform::linux;

    // The running program: the executable's folder from /proc/self/exe, the install prefix's
    // share/mavrelund, the process environment, `linux`.
    static Context current();

    bool operator==(const Context&) const = default;
};

// The environment variable naming a tool's file: PT_FFMPEG, PT_FFPROBE or PT_WVUNPACK.
std::string environmentVariable(Tool tool);

// Where the tool may lie, in order: executable folder/MediaTools, executable folder, resource
// folder/MediaTools, resource folder, the variable's path; repeats dropped.
std::vector<std::filesystem::path> candidates(Tool tool, const Context& context);

// The path of the first usable candidate: an executable regular file (links followed) on
// macOS and Linux, anything but a folder on Windows. None when no candidate qualifies.
std::optional<std::string> path(Tool tool, const Context& context);

}  // namespace MediaToolLocator
}  // namespace mavrelund
