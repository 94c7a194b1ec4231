#include "core/pool/QVXPoolNameDisambiguation.hpp"

#include "core/files/PlatformFileSystem.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/text/TextCase.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace mavrelund {

namespace {

// The text after the last "." of the last path component; empty when there is none.
std::string pathExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = last.find_last_of('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

std::string sourceIdentity(const QVXPoolFile& file) {
    if (file.id)
        return TextKey(*file.id).text();
    // A path names a file as the file system stores it, byte for byte.
    return "path:" + standardizedPoolPath(file.path);
}

// Lower-cased, then keyed, so that canonically equivalent names clash.
TextKey nameKey(std::string_view name) {
    return TextKey(Text::lowercased(name));
}

}  // namespace

std::string standardizedPoolPath(const std::string& path) {
    std::string text = path;
    if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/')) {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
            text = std::string(home) + text.substr(1);
    }
    const bool absolute = !text.empty() && text[0] == '/';
    std::vector<std::string> parts;
    std::size_t position = 0;
    while (position <= text.size()) {
        const auto next = text.find('/', position);
        const std::string part =
            text.substr(position, next == std::string::npos ? std::string::npos : next - position);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (next == std::string::npos)
            break;
        position = next + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    if (result.empty() && !text.empty() && !absolute)
        return ".";
    return result;
}

void applyPoolRenames(QVXNestedClip& clip, const std::map<TextKey, std::string>& renames) {
    // Takes nest without bound; a work list keeps them off the call stack.
    std::vector<QVXNestedClip*> pending{&clip};
    while (!pending.empty()) {
        QVXNestedClip* current = pending.back();
        pending.pop_back();
        if (current->sourcePoolID) {
            if (auto found = renames.find(TextKey(*current->sourcePoolID));
                found != renames.end()) {
                std::string renamed = found->second;
                if (current->sourceFile) {
                    const std::string extension = pathExtension(*current->sourceFile);
                    if (!extension.empty())
                        renamed += "." + extension;
                }
                current->sourceFile = std::move(renamed);
            }
        }
        if (current->alternatives)
            for (auto it = current->alternatives->takes.rbegin();
                 it != current->alternatives->takes.rend(); ++it)
                pending.push_back(&it->clip.get());
    }
}

QVXSession::DuplicateOrderKey duplicateOrderKey(const QVXSession& session,
                                                std::int64_t poolFileIndex) {
    if (poolFileIndex < 0 || static_cast<std::uint64_t>(poolFileIndex) >= session.poolFiles.size())
        return {true, false, poolFileIndex};
    const QVXPoolFile& file = session.poolFiles[static_cast<std::size_t>(poolFileIndex)];
    return {!PlatformFileSystem::fileExistsAtPath(file.path),
            file.declaredAvailability == QVXMediaAvailability::offline, poolFileIndex};
}

void disambiguateDuplicatePoolNames(QVXSession& session) {
    std::map<TextKey, std::vector<std::int64_t>> groups;
    std::set<TextKey> taken;
    for (std::size_t i = 0; i < session.poolFiles.size(); ++i) {
        TextKey key = nameKey(session.poolFiles[i].displayName());
        if (session.poolFiles[i].mediaKind() == QVXMediaKind::audio)
            groups[key].push_back(static_cast<std::int64_t>(i));
        taken.insert(std::move(key));
    }

    std::map<TextKey, std::string> renames;
    for (auto& [key, members] : groups) {
        std::set<std::string> sources;
        for (const auto index : members)
            sources.insert(sourceIdentity(session.poolFiles[static_cast<std::size_t>(index)]));
        if (sources.size() < 2)
            continue;
        // The file system is asked once per member, not once per comparison.
        std::vector<std::pair<QVXSession::DuplicateOrderKey, std::int64_t>> ordered;
        for (const auto index : members)
            ordered.emplace_back(duplicateOrderKey(session, index), index);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 1; k < ordered.size(); ++k) {
            QVXPoolFile& file = session.poolFiles[static_cast<std::size_t>(ordered[k].second)];
            if (!file.id)
                continue;
            const std::string base = file.displayName();
            // Each failed try meets a distinct taken name, so the search ends within
            // taken.size() + 1 tries.
            for (std::uint64_t n = 2;; ++n) {
                std::string candidate = base + "-" + std::to_string(n);
                TextKey lowered = nameKey(candidate);
                if (taken.count(lowered) > 0)
                    continue;
                taken.insert(std::move(lowered));
                file.name = candidate;
                renames[TextKey(*file.id)] = std::move(candidate);
                break;
            }
        }
    }
    if (renames.empty())
        return;
    for (auto& track : session.tracks) {
        for (auto& clip : track.clips)
            applyPoolRenames(clip, renames);
        for (auto& playlist : track.playlists)
            for (auto& clip : playlist.clips)
                applyPoolRenames(clip, renames);
        if (track.alternatives)
            for (auto& payload : track.alternatives->audio)
                for (auto& clip : payload.clips)
                    applyPoolRenames(clip, renames);
    }
}

}  // namespace mavrelund
