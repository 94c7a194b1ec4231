#include "media/MediaToolLocator.hpp"

#include "core/files/PortableFilePath.hpp"
#include "platform/PlatformDirectories.hpp"
#include "platform/text/TextKey.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string_view>
#include <system_error>

extern char** environ;

namespace mavrelund::MediaToolLocator {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The variable's value as an explicit path of the platform, or none.
std::optional<std::filesystem::path> explicitPath(const std::string& value, Platform platform) {
    if (value.empty())
        return std::nullopt;
    switch (platform) {
        case Platform::macOS:
        case Platform::linux:
            if (value.front() != '/')
                return std::nullopt;
            return std::filesystem::path(value);
        case Platform::windows: {
            const bool share = value.starts_with("\\\\") || value.starts_with("//");
            // A drive letter is ASCII, so the first three scalars are the first three bytes.
            const bool drive = value.size() > 3 && isAsciiLetter(value[0]) && value[1] == ':' &&
                               (value[2] == '\\' || value[2] == '/');
            if (!share && !drive)
                return std::nullopt;
            return std::filesystem::path(value);
        }
    }
    return std::nullopt;
}

bool qualifies(const std::filesystem::path& candidate, Platform platform) {
    struct stat status {};
    if (::stat(candidate.c_str(), &status) != 0)
        return false;
    if (platform == Platform::windows)
        return !S_ISDIR(status.st_mode);
    return S_ISREG(status.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty() || !executable.is_absolute())
        return std::nullopt;
    return executable.parent_path();
}

}  // namespace

Context Context::current() {
    Context context;
    context.executableDirectory = executableFolder();
    try {
        context.resourceDirectory = PlatformDirectories::resourceDirectory();
    } catch (const std::exception&) {
        context.resourceDirectory.reset();
    }
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first definition of a name is the one getenv answers.
        context.environment.emplace(std::string(text.substr(0, equals)),
                                    std::string(text.substr(equals + 1)));
    }
    context.platform = Platform::linux;
    return context;
}

std::string environmentVariable(Tool tool) {
    switch (tool) {
        case Tool::ffmpeg:
            return "PT_FFMPEG";
        case Tool::ffprobe:
            return "PT_FFPROBE";
        case Tool::wvunpack:
            return "PT_WVUNPACK";
    }
    return {};
}

std::vector<std::filesystem::path> candidates(Tool tool, const Context& context) {
    std::string name(toRaw(tool));
    if (context.platform == Platform::windows)
        name += ".exe";

    std::vector<std::filesystem::path> built;
    for (const auto& folder : {context.executableDirectory, context.resourceDirectory}) {
        if (!folder)
            continue;
        built.push_back(*folder / "MediaTools" / name);
        built.push_back(*folder / name);
    }
    if (const auto found = context.environment.find(environmentVariable(tool));
        found != context.environment.end()) {
        if (auto path = explicitPath(found->second, context.platform))
            built.push_back(std::move(*path));
    }

    std::vector<std::filesystem::path> kept;
    std::set<TextKey> seen;
    for (auto& candidate : built) {
        if (seen.insert(TextKey(PortableFilePath::normalized(candidate.string()))).second)
            kept.push_back(std::move(candidate));
    }
    return kept;
}

std::optional<std::string> path(Tool tool, const Context& context) {
    for (const auto& candidate : candidates(tool, context)) {
        if (qualifies(candidate, context.platform))
            return candidate.string();
    }
    return std::nullopt;
}

}  // namespace mavrelund::MediaToolLocator
