#include "core/trackdata/QVXPoolPruning.hpp"

#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/trackdata/QVXTrackDataFilter.hpp"

#include <string_view>
#include <vector>

namespace mavrelund {

namespace {

// The text after the last "."; none for a name without one or whose only "." leads it
// (a hidden file's name is all name).
std::string_view pathExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

std::string_view deletingExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

// The name a clip would use for the file. A Windows path counts its backslashes as
// separators here too: otherwise a file at C:\Audio\Kick.wav that a clip names Kick.wav
// would look unused and leave the pool.
std::string displayName(const QVXPoolFile& file) {
    return file.name ? *file.name : PortableFilePath::lastComponentAnySeparator(file.path);
}

void addVideoReference(const QVXVideoClip& clip, std::set<TextKey>& poolIDs,
                       std::set<std::string>& sourceFiles) {
    if (clip.sourcePoolID)
        poolIDs.emplace(*clip.sourcePoolID);
    else
        sourceFiles.emplace(clip.absolutePath ? *clip.absolutePath : clip.sourceFile);
}

}  // namespace

void collectMediaReferences(const QVXNestedClip& clip, std::set<TextKey>& poolIDs,
                            std::set<std::string>& sourceFiles) {
    std::vector<const QVXNestedClip*> work{&clip};
    while (!work.empty()) {
        const QVXNestedClip* current = work.back();
        work.pop_back();
        if (current->sourcePoolID)
            poolIDs.emplace(*current->sourcePoolID);
        else if (current->sourceFile)
            sourceFiles.emplace(*current->sourceFile);
        for (const auto& member : current->materialMembers)
            work.push_back(&member);
        if (current->alternatives)
            for (const auto& take : current->alternatives->takes)
                work.push_back(&take.clip.get());
    }
}

bool isReferenced(const QVXPoolFile& file, const std::set<TextKey>& poolIDs,
                  const std::set<std::string>& normalizedSourceFiles,
                  const std::set<TextKey>& sourceFiles) {
    if (file.id && poolIDs.count(TextKey(*file.id)) > 0)
        return true;
    if (normalizedSourceFiles.count(PortableFilePath::normalized(file.path)) > 0)
        return true;
    const std::string base = displayName(file);
    if (sourceFiles.count(TextKey(base)) > 0)
        return true;
    // A clip may name the file with or without its extension, whichever the pool name lacks.
    const std::string component = PortableFilePath::lastComponentAnySeparator(file.path);
    const std::string_view extension = pathExtension(component);
    if (extension.empty())
        return false;
    if (pathExtension(base) == extension)
        return sourceFiles.count(TextKey(deletingExtension(base))) > 0;
    return sourceFiles.count(TextKey(base + "." + std::string(extension))) > 0;
}

void prunePool(QVXSession& session, const TrackDataOptions& options, bool trimPathMaps) {
    if (options.clipsAndMedia) {
        for (auto& poolClip : session.poolClips) {
            mavrelund::applyTrackData(poolClip.clip, options);
            if (poolClip.midi)
                mavrelund::applyTrackData(*poolClip.midi, options);
        }
        if (!options.unusedPoolItems) {
            session.poolReadFailures.clear();
            removeUnusedPoolItems(session, trimPathMaps);
        }
    } else {
        session.poolReadFailures.clear();
        session.poolClips.clear();
        session.poolFiles.clear();
        session.midiSources.clear();
        session.videoClips.clear();
        session.audioAbsPaths.clear();
        session.pathOverrides.clear();
        session.mediaPathOverrides.clear();
    }
    std::set<TextKey> poolClipIDs;
    for (const auto& poolClip : session.poolClips)
        poolClipIDs.emplace(poolClip.id);
    std::erase_if(session.sourceReadIssues, [&](const QVXSourceReadIssue& issue) {
        return issue.poolClipID && poolClipIDs.count(TextKey(*issue.poolClipID)) == 0;
    });
}

void removeUnusedPoolItems(QVXSession& session, bool trimPathMaps) {
    std::set<TextKey> poolIDs;
    std::set<std::string> sourceFiles;
    std::set<TextKey> midiSourceIDs;
    for (const auto& track : session.tracks) {
        for (const auto& clip : track.clips)
            collectMediaReferences(clip, poolIDs, sourceFiles);
        for (const auto& playlist : track.playlists)
            for (const auto& clip : playlist.clips)
                collectMediaReferences(clip, poolIDs, sourceFiles);
        if (track.alternatives)
            for (const auto& payload : track.alternatives->audio)
                for (const auto& clip : payload.clips)
                    collectMediaReferences(clip, poolIDs, sourceFiles);
        for (const auto& clip : track.midiClips)
            midiSourceIDs.emplace(clip.sourceID);
        for (const auto& playlist : track.midiPlaylists)
            for (const auto& clip : playlist.clips)
                midiSourceIDs.emplace(clip.sourceID);
        if (track.alternatives) {
            for (const auto& payload : track.alternatives->midi)
                for (const auto& clip : payload.clips)
                    midiSourceIDs.emplace(clip.sourceID);
            for (const auto& payload : track.alternatives->video)
                for (const auto& clip : payload.clips)
                    addVideoReference(clip, poolIDs, sourceFiles);
        }
    }
    for (const auto& clip : session.videoClips)
        addVideoReference(clip, poolIDs, sourceFiles);

    // Paths match as the file system stores them, byte for byte; names match as texts.
    std::set<std::string> normalizedSourceFiles;
    std::set<TextKey> sourceFileNames;
    for (const auto& file : sourceFiles) {
        normalizedSourceFiles.insert(PortableFilePath::normalized(file));
        sourceFileNames.emplace(file);
    }

    std::erase_if(session.poolFiles, [&](const QVXPoolFile& file) {
        return !isReferenced(file, poolIDs, normalizedSourceFiles, sourceFileNames);
    });
    for (auto& file : session.poolFiles)
        file.retainedName.reset();
    session.poolClips.clear();
    std::erase_if(session.midiSources, [&](const QVXMIDISource& source) {
        return midiSourceIDs.count(TextKey(source.id)) == 0;
    });

    if (!trimPathMaps)
        return;
    std::set<TextKey> keptIDs;
    std::set<TextKey> keptNames;
    for (const auto& file : session.poolFiles) {
        if (file.id)
            keptIDs.emplace(*file.id);
        keptNames.emplace(displayName(file));
    }
    std::erase_if(session.mediaPathOverrides, [&](const auto& entry) {
        return keptIDs.count(TextKey(entry.first.rawValue)) == 0;
    });
    std::erase_if(session.audioAbsPaths,
                  [&](const auto& entry) { return keptNames.count(TextKey(entry.first)) == 0; });
    std::erase_if(session.pathOverrides,
                  [&](const auto& entry) { return keptNames.count(TextKey(entry.first)) == 0; });
}

}  // namespace mavrelund
