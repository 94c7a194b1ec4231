#include "core/pool/QVXMediaPathResolution.hpp"

#include "core/files/PortableFilePath.hpp"

namespace mavrelund::QVXMediaPathResolution {
namespace {

bool isASCIILetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A path of another file system: a drive letter or a network share.
bool isForeignPath(const std::string& path) {
    const bool driveLetter = path.size() >= 3 && isASCIILetter(path[0]) && path[1] == ':' &&
                             (path[2] == '/' || path[2] == '\\');
    const bool networkShare = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    return driveLetter || networkShare;
}

}  // namespace

std::string resolvedPath(const std::string& path, const std::vector<std::string>& candidates,
                         const ExistsPredicate& exists) {
    const auto qualifies = [&](const std::string& entry) {
        return !entry.empty() && !isForeignPath(entry) && exists && exists(entry);
    };
    if (qualifies(path))
        return path;
    for (const std::string& candidate : candidates) {
        if (qualifies(candidate))
            return candidate;
    }
    return path;
}

std::vector<std::string> videoFolderCandidates(
    std::string_view path, const std::optional<std::filesystem::path>& sourceURL) {
    if (!sourceURL)
        return {};
    const std::string name = PortableFilePath::lastComponentAnySeparator(path);
    // A path of separators only has no component; "." and ".." name no file. Each would
    // make the candidate the folder itself, its parent or the root.
    const bool namesNoFile = name.empty() || name == "." || name == ".." ||
                             name.find_first_of("/\\") != std::string::npos;
    if (namesNoFile)
        return {};
    // Trailing separators dropped first, so that a session URL written as a folder loses
    // its own last component, as a URL does.
    const std::filesystem::path session(PlatformFileSystem::path(*sourceURL));
    return {(session.parent_path() / "Video Files" / name).string()};
}

}  // namespace mavrelund::QVXMediaPathResolution
