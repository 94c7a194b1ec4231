#include "core/pool/QVXMediaResolution.hpp"

#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace mavrelund {

namespace {

// Lower-cased and composed, so that canonically equivalent names share one key.
std::string keyText(std::string_view text) {
    return Text::nfc(Text::lowercased(text));
}

std::size_t extensionDot(std::string_view name) {
    const auto slash = name.find_last_of('/');
    const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot < componentStart || dot == componentStart)
        return std::string_view::npos;
    return dot;
}

bool isAudioExtension(std::string_view extension) {
    static constexpr std::array<std::string_view, 12> audio = {
        "wav", "wave", "bwf", "aif", "aiff", "aifc", "w64", "rf64", "caf", "mp3", "m4a", "flac"};
    return std::find(audio.begin(), audio.end(), extension) != audio.end();
}

std::set<std::string> ambiguousNames(const std::vector<QVXPoolFile>& files, bool video) {
    // Name keys are composed texts; sources are paths as the file system stores them.
    std::map<std::string, std::set<std::string>> sources;
    for (const auto& file : files) {
        if (file.isVideo() != video)
            continue;
        const std::string source = PortableFilePath::normalized(file.path);
        const std::string fileName = PortableFilePath::fileName(file.path);
        std::set<std::string> keys;
        if (video) {
            keys.insert(keyText(fileName));
            if (file.name)
                keys.insert(keyText(*file.name));
        } else {
            keys = mediaNameKeys(fileName);
            if (file.name)
                for (auto& key : mediaNameKeys(*file.name))
                    keys.insert(key);
        }
        for (const auto& key : keys)
            sources[key].insert(source);
    }
    std::set<std::string> result;
    for (const auto& [key, set] : sources)
        if (set.size() >= 2)
            result.insert(key);
    return result;
}

}  // namespace

std::string mediaPathExtension(std::string_view name) {
    const auto dot = extensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string mediaNameWithoutExtension(std::string_view name) {
    const auto dot = extensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string mediaNameKey(const QVXPoolFile& file) {
    if (file.name)
        return keyText(*file.name);
    const std::string fileName = PortableFilePath::fileName(file.path);
    return keyText(file.isVideo() ? fileName : mediaNameWithoutExtension(fileName));
}

std::set<std::string> mediaNameKeys(std::string_view name) {
    const std::string lowered = keyText(name);
    if (isAudioExtension(mediaPathExtension(lowered)))
        return {lowered, mediaNameWithoutExtension(lowered)};
    return {lowered};
}

std::set<std::string> ambiguousAudioMediaNames(const QVXSession& session) {
    return ambiguousNames(session.poolFiles, false);
}

std::set<std::string> ambiguousVideoMediaNames(const QVXSession& session) {
    return ambiguousNames(session.poolFiles, true);
}

std::vector<std::string> poolNameCollisionProblems(const QVXSession& session) {
    std::map<TextKey, std::vector<const QVXPoolFile*>> groups;
    for (const auto& file : session.poolFiles) {
        const bool video = file.isVideo();
        std::string nameKey;
        if (file.name) {
            nameKey = keyText(*file.name);
        } else {
            const std::string last = PortableFilePath::lastSlashComponent(file.path);
            nameKey = keyText(video ? last : mediaNameWithoutExtension(last));
        }
        groups[TextKey(std::string(video ? "video" : "audio") + ":" + nameKey)].push_back(&file);
    }
    std::vector<std::string> problems;
    for (const auto& [groupKey, files] : groups) {
        // Sources are paths as the file system stores them, byte for byte.
        std::map<std::string, const QVXPoolFile*> bySource;
        for (const auto* file : files)
            bySource[PortableFilePath::normalized(file->path)] = file;
        if (bySource.size() < 2)
            continue;
        std::vector<std::string> paths;
        for (const auto& [source, file] : bySource)
            paths.push_back(file->path);
        std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
            return TextKey(a) < TextKey(b);
        });
        const std::string& text = groupKey.text();
        const auto colon = text.find(':');
        std::string shown = text.substr(colon + 1);
        if (shown.empty())
            shown = text.substr(0, colon);
        std::string problem = "Media name '" + shown + "' refers to multiple sources: ";
        for (std::size_t i = 0; i < paths.size(); ++i)
            problem += (i > 0 ? " | " : "") + paths[i];
        problems.push_back(std::move(problem));
    }
    return problems;
}

}  // namespace mavrelund
