#include "core/pool/QVXMediaIdentityChecks.hpp"

#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXMediaIdentity.hpp"
#include "core/model/QVXSession.hpp"
#include "core/pool/QVXMediaResolution.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"
#include "platform/text/TextKey.hpp"

#include <functional>
#include <map>
#include <set>

namespace mavrelund {

namespace {

std::string keyText(std::string_view text) {
    return Text::nfc(Text::lowercased(text));
}

using VideoCheck = std::function<void(const QVXVideoClip&, const std::string&)>;
using ClipCheck = std::function<void(const QVXNestedClip&, const std::string&)>;

// A clip and then its takes, depth first, each take's clip with the take's location; a clip
// without a source file is not checked itself, but its takes are.
void checkClipTree(const QVXNestedClip& clip, const std::string& location, const ClipCheck& check) {
    std::vector<std::pair<const QVXNestedClip*, std::string>> stack{{&clip, location}};
    while (!stack.empty()) {
        auto [current, where] = std::move(stack.back());
        stack.pop_back();
        if (current->sourceFile)
            check(*current, where);
        if (!current->alternatives)
            continue;
        const auto& takes = current->alternatives->takes;
        for (auto it = takes.rbegin(); it != takes.rend(); ++it)
            stack.emplace_back(&it->clip.get(),
                               where + " take '" + (it->name ? *it->name : it->id) + "'");
    }
}

void walkReferences(const QVXSession& session, const VideoCheck& video, const ClipCheck& clip) {
    for (const auto& videoClip : session.videoClips)
        video(videoClip, "track '" + videoClip.trackName + "'");
    for (const auto& track : session.tracks) {
        if (!track.alternatives)
            continue;
        for (const auto& payload : track.alternatives->video)
            for (const auto& videoClip : payload.clips)
                video(videoClip, "alternative '" + payload.identityID + "'");
    }
    for (const auto& track : session.tracks) {
        const std::string trackText = "track '" + track.name + "'";
        for (const auto& c : track.clips)
            checkClipTree(c, trackText, clip);
        for (const auto& playlist : track.playlists)
            for (const auto& c : playlist.clips)
                checkClipTree(c, "playlist '" + playlist.name + "' of " + trackText, clip);
        if (track.alternatives)
            for (const auto& payload : track.alternatives->audio)
                for (const auto& c : payload.clips)
                    checkClipTree(c, "alternative '" + payload.identityID + "' of " + trackText,
                                  clip);
    }
    for (const auto& poolClip : session.poolClips)
        if (!poolClip.midi)
            checkClipTree(poolClip.clip, "retained clip '" + poolClip.name + "'", clip);
}

// Pool ids match canonically, as validation resolves a clip's `sourcePoolID`.
bool contains(const std::set<TextKey>& set, const std::optional<std::string>& value) {
    return value && set.count(TextKey(*value)) > 0;
}

std::string clipLabel(const QVXNestedClip& clip) {
    return clip.name ? *clip.name : clip.sourceFile.value_or("");
}

}  // namespace

std::vector<std::string> steinbergMediaIdentityProblems(const QVXSession& session) {
    const std::set<std::string> videoNames = ambiguousVideoMediaNames(session);
    const std::set<std::string> audioNames = ambiguousAudioMediaNames(session);
    std::set<TextKey> videoIDs;
    // Paths as the file system stores them, byte for byte.
    std::set<std::string> videoSources;
    std::set<TextKey> audioIDs;
    for (const auto& file : session.poolFiles) {
        if (file.isVideo()) {
            if (file.id)
                videoIDs.emplace(*file.id);
            videoSources.insert(PortableFilePath::normalized(file.path));
        } else if (file.id) {
            audioIDs.emplace(*file.id);
        }
    }
    auto videoAmbiguous = [&](const std::string& sourceFile) {
        return videoNames.count(keyText(PortableFilePath::fileName(sourceFile))) > 0 ||
               videoNames.count(keyText(sourceFile)) > 0;
    };
    auto videoProblem = [](const std::string& sourceFile, const std::string& location) {
        return "Video clip '" + sourceFile + "' in " + location +
               " refers to an ambiguous media name without a resolvable sourcePoolID or recorded "
               "absolute path.";
    };

    std::vector<std::string> problems;
    walkReferences(
        session,
        [&](const QVXVideoClip& clip, const std::string& location) {
            if (!videoAmbiguous(clip.sourceFile))
                return;
            bool resolvable = false;
            if (clip.sourcePoolID)
                resolvable = contains(videoIDs, clip.sourcePoolID);
            else if (clip.absolutePath && PortableFilePath::isRooted(*clip.absolutePath))
                resolvable =
                    videoSources.count(PortableFilePath::normalized(*clip.absolutePath)) > 0;
            if (!resolvable)
                problems.push_back(videoProblem(clip.sourceFile, location));
        },
        [&](const QVXNestedClip& clip, const std::string& location) {
            const std::string& sourceFile = *clip.sourceFile;
            if (videoAmbiguous(sourceFile) && !contains(videoIDs, clip.sourcePoolID))
                problems.push_back(videoProblem(sourceFile, location));
            const std::string fileName = PortableFilePath::fileName(sourceFile);
            bool audioAmbiguous = false;
            for (const auto& key : mediaNameKeys(fileName))
                audioAmbiguous = audioAmbiguous || audioNames.count(key) > 0;
            if (audioAmbiguous && !contains(audioIDs, clip.sourcePoolID))
                problems.push_back("Audio clip '" + clipLabel(clip) + "' in " + location +
                                   " refers to ambiguous media name '" + fileName +
                                   "' without a resolvable sourcePoolID.");
        });
    return problems;
}

std::vector<std::string> ptxMediaIdentityProblems(const QVXSession& session) {
    std::map<TextKey, std::vector<const QVXPoolFile*>> groups;
    for (const auto& file : session.poolFiles)
        groups[TextKey(std::string(file.isVideo() ? "video" : "audio") + ":" + mediaNameKey(file))]
            .push_back(&file);

    std::vector<std::string> problems;
    std::map<std::string, std::set<TextKey>> videoMap;
    std::map<std::string, std::set<TextKey>> audioMap;
    for (const auto& [groupKey, files] : groups) {
        // Paths as the file system stores them, byte for byte.
        std::set<std::string> sources;
        for (const auto* file : files)
            sources.insert(PortableFilePath::normalized(file->path));
        if (sources.size() < 2)
            continue;
        const std::string& text = groupKey.text();
        const auto colon = text.find(':');
        const std::string kind = text.substr(0, colon);
        std::string name = text.substr(colon + 1);
        if (name.empty())
            name = kind;
        std::set<TextKey> identities;
        bool missingOrShared = false;
        for (const auto* file : files) {
            if (!file->id)
                missingOrShared = true;
            else if (!identities.emplace(*file->id).second)
                missingOrShared = true;
        }
        if (kind == "video") {
            if (missingOrShared)
                problems.push_back("Video media name '" + name +
                                   "' has multiple sources without unique pool IDs.");
            for (const auto* file : files)
                for (const std::string& fileKey :
                     {mediaNameKey(*file), keyText(PortableFilePath::fileName(file->path))}) {
                    videoMap[fileKey] = identities;
                    videoMap[mediaNameWithoutExtension(fileKey)] = identities;
                }
        } else {
            audioMap[name] = identities;
        }
    }

    auto lookup = [](const std::map<std::string, std::set<TextKey>>& map,
                     const std::string& name) -> const std::set<TextKey>* {
        auto found = map.find(name);
        return found == map.end() ? nullptr : &found->second;
    };
    auto videoProblem = [](const std::string& sourceFile, const std::string& location) {
        return "Video clip '" + sourceFile + "' in " + location +
               " refers to ambiguous media without a matching sourcePoolID.";
    };
    walkReferences(
        session,
        [&](const QVXVideoClip& clip, const std::string& location) {
            const auto* ids =
                lookup(videoMap, keyText(PortableFilePath::fileName(clip.sourceFile)));
            if (ids != nullptr && !contains(*ids, clip.sourcePoolID))
                problems.push_back(videoProblem(clip.sourceFile, location));
        },
        [&](const QVXNestedClip& clip, const std::string& location) {
            const std::string name = keyText(PortableFilePath::fileName(*clip.sourceFile));
            if (const auto* ids = lookup(videoMap, name);
                ids != nullptr && !contains(*ids, clip.sourcePoolID))
                problems.push_back(videoProblem(*clip.sourceFile, location));
            if (const auto* ids = lookup(audioMap, name);
                ids != nullptr && !contains(*ids, clip.sourcePoolID))
                problems.push_back("Audio clip '" + clipLabel(clip) + "' in " + location +
                                   " refers to ambiguous media name '" + name +
                                   "' without a matching sourcePoolID.");
        });
    return problems;
}

std::vector<std::string> mediaIdentityProblems(const QVXSession& session, DAWFormat target) {
    if (isSteinberg(target))
        return steinbergMediaIdentityProblems(session);
    if (target == DAWFormat::ptx)
        return poolNameCollisionProblems(session);
    return {};
}

void validateMediaIdentity(const QVXSession& session, DAWFormat target) {
    auto problems = mediaIdentityProblems(session, target);
    if (!problems.empty())
        throw QVXMediaIdentityError(std::string(upperCaseCode(target)), std::move(problems));
}

void validatePTXMediaIdentity(const QVXSession& session) {
    auto problems = ptxMediaIdentityProblems(session);
    if (!problems.empty())
        throw QVXMediaIdentityError(std::string(upperCaseCode(DAWFormat::ptx)),
                                    std::move(problems));
}

}  // namespace mavrelund
