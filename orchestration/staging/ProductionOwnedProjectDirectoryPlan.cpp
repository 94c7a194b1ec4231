#include "orchestration/staging/ProductionOwnedProjectDirectoryPlan.hpp"

#include "core/files/PlatformFileSystem.hpp"
#include "platform/text/TextCase.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace mavrelund {

namespace {

using Failure = ProductionOwnedProjectDirectoryPlan::Failure;

std::string failureText(Failure::Kind kind, const std::string& name) {
    switch (kind) {
        case Failure::Kind::invalidEntry:
            return "Invalid bundle entry: " + name;
        case Failure::Kind::aliasedEntry:
            return "Aliased bundle entry: " + name;
        case Failure::Kind::invalidRoot:
            return "Invalid owned project directory.";
        case Failure::Kind::destinationExists:
            return "Owned project directory already exists.";
        case Failure::Kind::unsafeParent:
            return "Owned project directory parent is not a direct directory.";
    }
    return {};
}

bool hasDotComponent(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view component(path.data() + start, end - start);
        if (component == "." || component == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// Whether something, or a link to nothing, is at the path. A path that cannot be looked at
// counts as taken: nothing is staged where absence cannot be shown.
bool itemOrLinkAt(const std::filesystem::path& url) {
    struct stat status {};
    if (::lstat(url.c_str(), &status) == 0)
        return true;
    return errno != ENOENT;
}

}  // namespace

ProductionOwnedProjectDirectoryPlan::Failure::Failure(Kind kind, std::string name)
    : Error(failureText(kind, name)), kind_(kind), name_(std::move(name)) {}

bool ProductionOwnedProjectDirectoryPlan::isSafeEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.front() == '.')
        return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return false;
    return std::filesystem::path(name).filename().string() == name;
}

ProductionOwnedProjectDirectoryPlan::ProductionOwnedProjectDirectoryPlan(
    const std::filesystem::path& destination, const std::string& sessionFileName,
    const std::vector<std::string>& mediaDirectoryNames, const Uuid& stagingID) {
    // A file URL is absolute; a relative path would depend on the working folder.
    const std::string destinationPath = PlatformFileSystem::path(destination);
    if (destinationPath.empty() || destinationPath.front() != '/')
        throw Failure(Failure::Kind::invalidRoot);
    if (hasDotComponent(destinationPath))
        throw Failure(Failure::Kind::invalidRoot);
    const std::filesystem::path root(destinationPath);
    const std::string name = root.filename().string();
    if (!isSafeEntryName(name))
        throw Failure(Failure::Kind::invalidRoot);

    const std::filesystem::path parent = root.parent_path();
    if (PlatformFileSystem::path(parent) == destinationPath)
        throw Failure(Failure::Kind::unsafeParent);
    if (!PlatformFileSystem::fileExistsAtPath(parent.string()))
        throw Failure(Failure::Kind::unsafeParent);
    struct stat parentStatus {};
    if (::lstat(parent.c_str(), &parentStatus) != 0 || !S_ISDIR(parentStatus.st_mode))
        throw Failure(Failure::Kind::unsafeParent);  // a link to a folder is not S_ISDIR here

    if (itemOrLinkAt(root))
        throw Failure(Failure::Kind::destinationExists);

    std::vector<std::string> entries;
    entries.reserve(mediaDirectoryNames.size() + 1);
    entries.push_back(sessionFileName);
    entries.insert(entries.end(), mediaDirectoryNames.begin(), mediaDirectoryNames.end());
    for (const std::string& entry : entries) {
        if (!isSafeEntryName(entry))
            throw Failure(Failure::Kind::invalidEntry, entry);
    }
    std::vector<std::string> foldedEntries;
    foldedEntries.reserve(entries.size());
    for (const std::string& entry : entries) {
        std::string key = Text::folded(entry);
        for (const std::string& earlier : foldedEntries) {
            if (earlier == key)
                throw Failure(Failure::Kind::aliasedEntry, entry);
        }
        foldedEntries.push_back(std::move(key));
    }

    const std::filesystem::path staging =
        parent / ("." + name + ".mavrelund-stage-" + Text::lowercased(stagingID.text()));
    if (itemOrLinkAt(staging))
        throw Failure(Failure::Kind::destinationExists);

    destinationRoot = destination;
    stagingRoot = staging;
    sessionURL = staging / sessionFileName;
    mediaDirectories.reserve(mediaDirectoryNames.size());
    for (const std::string& folder : mediaDirectoryNames)
        mediaDirectories.push_back(staging / folder);
}

}  // namespace mavrelund
