#include "orchestration/sources/ProductionSourceReadability.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "orchestration/sources/StandardizedFileURL.hpp"

#include <algorithm>
#include <set>
#include <string_view>

namespace mavrelund::ProductionSourceReadability {

namespace {

constexpr std::size_t listedFiles = 5;
constexpr std::string_view ellipsis = "\u2026";

// The path's components as the platform splits them: "/" first for an absolute path.
std::vector<std::string> components(const std::filesystem::path& url) {
    std::vector<std::string> parts;
    for (const auto& part : url) {
        const std::string text = part.string();
        if (!text.empty())
            parts.push_back(text);
    }
    return parts;
}

std::filesystem::path folderOf(const std::filesystem::path& url) {
    return std::filesystem::path(PlatformFileSystem::path(url)).parent_path();
}

std::optional<std::filesystem::path> suggestedFolderOf(
    const std::vector<std::filesystem::path>& urls) {
    if (urls.empty())
        return std::nullopt;
    const std::vector<std::string> first = components(folderOf(standardizedFileURL(urls[0])));
    std::vector<std::string> common = first;
    for (std::size_t i = 1; i < urls.size(); ++i) {
        const std::vector<std::string> other = components(folderOf(standardizedFileURL(urls[i])));
        std::size_t shared = 0;
        while (shared < common.size() && shared < other.size() && common[shared] == other[shared])
            ++shared;
        common.resize(shared);
    }
    const bool tooWide = common.size() < 2 || (common.size() == 2 && common[1] == "Volumes");
    const std::vector<std::string>& chosen = tooWide ? first : common;
    if (chosen.empty())
        return std::nullopt;
    std::filesystem::path folder;
    for (const std::string& part : chosen)
        folder /= part;
    return std::filesystem::path(PlatformFileSystem::path(folder));
}

std::string messageFor(const std::vector<std::filesystem::path>& urls) {
    const std::size_t count = urls.size();
    std::string text = "Mavrelund cannot open " + std::to_string(count) + " source " +
                       (count == 1 ? "file" : "files") + " that the session links to:\n\n";
    const std::size_t listed = std::min(count, listedFiles);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += '\n';
        const std::filesystem::path path(PlatformFileSystem::path(urls[i]));
        text += path.filename().string();
        text += "\n    in ";
        text += PlatformFileSystem::path(path.parent_path());
    }
    if (count > listedFiles) {
        text += "\n";
        text += ellipsis;
        text += "and " + std::to_string(count - listedFiles) + " more";
    }
    text += "\n\n";
    text += "Allow access to a folder that contains the session and these files";
    if (const auto folder = suggestedFolderOf(urls))
        text += " (for example " + PlatformFileSystem::path(*folder) + ")";
    text += ", or use Relink, then convert again. ";
    text += "If the files are on an external drive, make sure it is connected.";
    return text;
}

}  // namespace

UnreadableSources::UnreadableSources(std::vector<std::filesystem::path> urls)
    : Error(messageFor(urls)), urls_(std::move(urls)) {}

std::optional<std::filesystem::path> UnreadableSources::suggestedFolder() const {
    return suggestedFolderOf(urls_);
}

std::vector<std::filesystem::path> unreadableSources(
    const std::vector<std::filesystem::path>& urls) {
    // Paths as the file system stores them, byte for byte.
    std::set<std::string> seen;
    std::vector<std::filesystem::path> unreadable;
    for (const auto& url : urls) {
        if (!seen.insert(PlatformFileSystem::path(url)).second)
            continue;
        if (!PlatformFileIO::canOpenForReading(url))
            unreadable.push_back(url);
    }
    return unreadable;
}

void requireReadable(const std::vector<std::filesystem::path>& urls) {
    std::vector<std::filesystem::path> unreadable = unreadableSources(urls);
    if (!unreadable.empty())
        throw UnreadableSources(std::move(unreadable));
}

}  // namespace mavrelund::ProductionSourceReadability
