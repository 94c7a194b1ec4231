#include "media/ProcessedMediaPlan.hpp"

#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXVideoClip.hpp"
#include "media/ProcessedMediaPlanExecution.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"

#include <algorithm>
#include <unordered_map>

namespace mavrelund {

namespace {

// The platform's extension rule: the text after the last "." of the name; a leading or
// trailing dot makes none.
std::optional<std::size_t> extensionDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::nullopt;
    return dot;
}

std::string dottedSuffix(const std::string& name, std::int64_t number) {
    if (const auto dot = extensionDot(name)) {
        return name.substr(0, *dot) + "." + std::to_string(number) + "." + name.substr(*dot + 1);
    }
    return name + "." + std::to_string(number);
}

TextKey normalizedPathKey(std::string_view path) {
    return TextKey(PortableFilePath::normalized(path));
}

// A name that cannot stand as one file in a folder: PortableFilePath::fileName gives the text
// itself for a text of separators only, which would name the folder or the root.
bool isUnusableFileName(const std::string& name) {
    return name.empty() || name == "." || name == ".." ||
           name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos;
}

std::string validatedName(const ProcessedMediaPlan::Request& request) {
    std::string name = PortableFilePath::fileName(request.preferredFileName);
    if (name.empty())
        name = PortableFilePath::fileName(request.sourcePath);
    if (isUnusableFileName(name))
        throw ProcessedMediaPlan::Failure::invalidFileName(request.preferredFileName);
    if (!extensionDot(name)) {
        const std::string sourceName = PortableFilePath::fileName(request.sourcePath);
        if (const auto dot = extensionDot(sourceName))
            name += "." + sourceName.substr(*dot + 1);
    }
    return name;
}

struct Kept {
    const ProcessedMediaPlan::Request* request;
    TextKey normalizedSource;
    std::string name;
    std::vector<std::string> path;
};

void planFlatNames(std::vector<Kept>& kept, const std::vector<std::string>& reservedFileNames) {
    std::set<TextKey> reservedKeys;
    for (const auto& name : reservedFileNames)
        reservedKeys.insert(ProcessedMediaPlan::nameKey(name));
    std::set<TextKey> allNameKeys = reservedKeys;
    for (const auto& item : kept)
        allNameKeys.insert(ProcessedMediaPlan::nameKey(item.name));

    std::set<TextKey> used;
    std::map<TextKey, std::int64_t> nextNumber;
    std::map<TextKey, std::map<TextKey, std::string>> chosenBySource;
    for (auto& item : kept) {
        const TextKey key = ProcessedMediaPlan::nameKey(item.name);
        auto& chosenHere = chosenBySource[item.normalizedSource];
        if (const auto found = chosenHere.find(key); found != chosenHere.end()) {
            item.path = {found->second};
            continue;
        }
        const bool needsSuffix = used.contains(key) || (item.request->preferredFileNameIsDerived &&
                                                        reservedKeys.contains(key));
        std::string chosen = item.name;
        if (needsSuffix) {
            const auto remembered = nextNumber.find(key);
            std::int64_t number = remembered == nextNumber.end() ? 1 : remembered->second;
            // Every refused key belongs to a finite set, so the search ends.
            for (;; ++number) {
                std::string candidate = dottedSuffix(item.name, number);
                const TextKey candidateKey = ProcessedMediaPlan::nameKey(candidate);
                if (allNameKeys.contains(candidateKey) || used.contains(candidateKey))
                    continue;
                chosen = std::move(candidate);
                nextNumber[key] = number + 1;
                break;
            }
        }
        used.insert(ProcessedMediaPlan::nameKey(chosen));
        chosenHere.emplace(key, chosen);
        item.path = {chosen};
    }
}

std::vector<std::string> folderList(const std::string& sourcePath) {
    std::string text = sourcePath;
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('/', at), text.size());
        if (end > at)
            pieces.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (!pieces.empty())
        pieces.pop_back();
    std::vector<std::string> folders;
    for (auto& piece : pieces) {
        std::replace(piece.begin(), piece.end(), ':', '_');
        if (piece.empty() || piece == "." || piece == "..")
            continue;
        folders.push_back(std::move(piece));
    }
    return folders;
}

void planParentFolders(std::vector<Kept>& kept) {
    std::map<TextKey, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i].path = {kept[i].name};
        groups[ProcessedMediaPlan::nameKey(kept[i].name)].push_back(i);
    }
    for (const auto& [key, members] : groups) {
        if (members.size() < 2)
            continue;
        std::vector<std::vector<std::string>> folders;
        std::size_t greatest = 1;
        for (const std::size_t member : members) {
            folders.push_back(folderList(kept[member].request->sourcePath));
            greatest = std::max(greatest, folders.back().size());
        }
        for (std::size_t depth = 1; depth <= greatest; ++depth) {
            std::vector<std::vector<std::string>> paths;
            std::set<TextKey> keys;
            for (std::size_t m = 0; m < members.size(); ++m) {
                const auto& list = folders[m];
                const std::size_t take = std::min(depth, list.size());
                std::vector<std::string> path(list.end() - static_cast<std::ptrdiff_t>(take),
                                              list.end());
                path.push_back(kept[members[m]].name);
                std::string joined;
                for (std::size_t p = 0; p < path.size(); ++p)
                    joined += (p == 0 ? "" : "/") + path[p];
                keys.insert(ProcessedMediaPlan::nameKey(joined));
                paths.push_back(std::move(path));
            }
            if (keys.size() == members.size()) {
                for (std::size_t m = 0; m < members.size(); ++m)
                    kept[members[m]].path = std::move(paths[m]);
                break;
            }
        }
    }
}

std::string withoutTrailingSlashes(std::string text) {
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

TextKey ProcessedMediaPlan::nameKey(std::string_view name) {
    return TextKey(Text::lowercased(Text::nfc(name)));
}

ProcessedMediaPlan::ProcessedMediaPlan(const std::vector<Request>& requests,
                                       std::filesystem::path destinationDirectory,
                                       NamingPolicy namingPolicy,
                                       const std::vector<std::string>& reservedFileNames,
                                       std::shared_ptr<Execution> materializationState)
    : destinationDirectory_(std::move(destinationDirectory)),
      namingPolicy_(namingPolicy),
      materializationState_(std::move(materializationState)) {
    if (!materializationState_)
        materializationState_ = std::make_shared<Execution>();

    std::vector<Kept> kept;
    std::map<QVXMediaIdentity, std::size_t> keptByIdentity;
    for (const auto& request : requests) {
        TextKey normalizedSource = normalizedPathKey(request.sourcePath);
        if (const auto found = keptByIdentity.find(request.identity);
            found != keptByIdentity.end()) {
            if (kept[found->second].normalizedSource == normalizedSource)
                continue;
            throw Failure::conflictingIdentity(request.identity.rawValue);
        }
        std::string name = validatedName(request);
        keptByIdentity.emplace(request.identity, kept.size());
        kept.push_back(Kept{&request, std::move(normalizedSource), std::move(name), {}});
    }

    if (namingPolicy_ == NamingPolicy::flatUniqueNames)
        planFlatNames(kept, reservedFileNames);
    else
        planParentFolders(kept);

    for (const auto& name : reservedFileNames)
        reservedFileNameKeys_.insert(nameKey(name));
    for (const auto& item : kept) {
        reservedFileNameKeys_.insert(nameKey(item.name));
        reservedFileNameKeys_.insert(nameKey(item.path.back()));
    }

    for (const auto& item : kept) {
        std::filesystem::path destination = destinationDirectory_;
        for (const auto& component : item.path)
            destination /= component;
        Entry entry{item.request->identity, item.request->sourcePath, item.name,
                    std::move(destination)};
        entries_.push_back(entry);
        entryByIdentity_.emplace(entry.identity, entry);
        entryBySourcePath_.emplace(item.normalizedSource, std::move(entry));
    }
}

ProcessedMediaPlan ProcessedMediaPlan::make(const QVXSession& session, bool video,
                                            std::filesystem::path destinationDirectory,
                                            bool includeVideoClipFiles,
                                            const std::function<bool(const QVXPoolFile&)>& where) {
    std::vector<Request> requests;
    for (const auto& file : session.poolFiles) {
        const QVXMediaKind kind = file.mediaKind();
        const bool wanted = video ? kind == QVXMediaKind::video : kind != QVXMediaKind::video;
        if (!wanted || !where(file))
            continue;
        std::string identity;
        if (file.id) {
            if (file.id->empty())
                continue;
            identity = *file.id;
        } else {
            identity = "path:" + PortableFilePath::normalized(file.path);
        }
        std::string name = PortableFilePath::fileName(file.path);
        if (name.empty())
            name = file.displayName();
        requests.push_back(
            Request{QVXMediaIdentity{std::move(identity)}, file.path, std::move(name), false});
    }
    if (video && includeVideoClipFiles) {
        std::set<TextKey> seen;
        for (const auto& file : session.poolFiles) {
            if (file.mediaKind() == QVXMediaKind::video)
                seen.insert(normalizedPathKey(file.path));
        }
        for (const auto& clip : session.videoClips) {
            if (!clip.absolutePath || clip.absolutePath->empty())
                continue;
            const std::string normalized = PortableFilePath::normalized(*clip.absolutePath);
            if (!seen.insert(TextKey(normalized)).second)
                continue;
            requests.push_back(Request{QVXMediaIdentity{"path:" + normalized}, *clip.absolutePath,
                                       clip.sourceFile, false});
        }
    }
    return ProcessedMediaPlan(requests, std::move(destinationDirectory),
                              NamingPolicy::sourceParentFolders, {});
}

ProcessedMediaPlan::Summary ProcessedMediaPlan::summary() const {
    return Summary{destinationDirectory_, static_cast<std::int64_t>(entries_.size())};
}

std::optional<ProcessedMediaPlan::Entry> ProcessedMediaPlan::entry(
    const std::optional<QVXMediaIdentity>& identity) const {
    if (!identity)
        return std::nullopt;
    const auto found = entryByIdentity_.find(*identity);
    if (found == entryByIdentity_.end())
        return std::nullopt;
    return found->second;
}

std::optional<ProcessedMediaPlan::Entry> ProcessedMediaPlan::entryForSourcePath(
    std::string_view path) const {
    const auto found = entryBySourcePath_.find(normalizedPathKey(path));
    if (found == entryBySourcePath_.end())
        return std::nullopt;
    return found->second;
}

bool ProcessedMediaPlan::containsDestinationPath(std::string_view path) const {
    const std::string candidate =
        TextKey(withoutTrailingSlashes(std::filesystem::path(path).lexically_normal().string()))
            .text();
    std::string folder =
        TextKey(withoutTrailingSlashes(destinationDirectory_.lexically_normal().string())).text();
    if (candidate == folder)
        return true;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return candidate.starts_with(folder);
}

ProcessedMediaPlan::Failure::Failure(Case errorCase, const std::string& text)
    : Error(text), case_(errorCase) {}

ProcessedMediaPlan::Failure ProcessedMediaPlan::Failure::conflictingIdentity(std::string identity) {
    Failure failure(Case::conflictingIdentity,
                    "Media identity '" + identity + "' refers to more than one source.");
    failure.subject_ = std::move(identity);
    return failure;
}

ProcessedMediaPlan::Failure ProcessedMediaPlan::Failure::invalidFileName(std::string name) {
    Failure failure(Case::invalidFileName,
                    "Media destination name '" + name + "' is not a file name.");
    failure.subject_ = std::move(name);
    return failure;
}

ProcessedMediaPlan::Failure ProcessedMediaPlan::Failure::sourceMissing(std::string path) {
    Failure failure(Case::sourceMissing, "Media source is unavailable: " + path);
    failure.subject_ = std::move(path);
    return failure;
}

ProcessedMediaPlan::Failure ProcessedMediaPlan::Failure::copyFailed(std::string source,
                                                                    std::string destination,
                                                                    std::string detail) {
    Failure failure(Case::copyFailed,
                    "Could not copy '" + source + "' to '" + destination + "': " + detail);
    failure.source_ = std::move(source);
    failure.destination_ = std::move(destination);
    failure.detail_ = std::move(detail);
    return failure;
}

ProcessedMediaPlan::Failure ProcessedMediaPlan::Failure::cancelled() {
    return Failure(Case::cancelled, "Media copy was cancelled.");
}

}  // namespace mavrelund
