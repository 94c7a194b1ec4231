#include "core/pool/QVXPoolOnlyMedia.hpp"

#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXSession.hpp"
#include "core/pool/QVXMediaResolution.hpp"
#include "platform/text/TextCase.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <unordered_set>

namespace mavrelund {

namespace {

std::vector<QVXPoolFile> sortedByDisplayName(std::vector<QVXPoolFile> files) {
    std::stable_sort(files.begin(), files.end(), [](const QVXPoolFile& a, const QVXPoolFile& b) {
        return TextKey(a.displayName()) < TextKey(b.displayName());
    });
    return files;
}

}  // namespace

std::vector<QVXConversionNotice> poolOnlyMIDINotices(const QVXSession& session, DAWFormat target) {
    std::unordered_set<TextKey> used;
    for (const auto& track : session.tracks) {
        for (const auto& clip : track.midiClips)
            used.emplace(clip.sourceID);
        for (const auto& playlist : track.midiPlaylists)
            for (const auto& clip : playlist.clips)
                used.emplace(clip.sourceID);
    }
    const std::string text =
        isSteinberg(target)
            ? "Cubase/Nuendo Pool holds audio and video only; unplaced MIDI has no native "
              "non-timeline home and is omitted (CPR_FORMAT \u00a76.8.1: MIDI parts do not pool)."
            : "Pool-only MIDI sources have no timeline placement and cannot currently be "
              "represented by " +
                  std::string(upperCaseCode(target)) + "; they were omitted.";
    std::vector<const QVXMIDISource*> unused;
    for (const auto& source : session.midiSources)
        if (used.count(TextKey(source.id)) == 0)
            unused.push_back(&source);
    std::stable_sort(unused.begin(), unused.end(),
                     [](const QVXMIDISource* a, const QVXMIDISource* b) {
                         return TextKey(a->id) < TextKey(b->id);
                     });
    std::vector<QVXConversionNotice> notices;
    for (const auto* source : unused) {
        const std::string shown =
            source->name && !source->name->empty() ? *source->name : source->id;
        notices.emplace_back(
            "Pool-only MIDI source '" + shown + "' (id '" + source->id + "') " + text,
            "qvx.midiPoolOnly", text, shown);
    }
    return notices;
}

std::vector<QVXPoolFile> poolOnlyAudioFiles(const QVXSession& session) {
    std::unordered_set<TextKey> usedIDs;
    std::unordered_set<TextKey> usedNames;
    auto note = [&](const QVXNestedClip& clip) {
        if (clip.sourcePoolID)
            usedIDs.emplace(*clip.sourcePoolID);
        if (clip.sourceFile && !clip.sourceFile->empty()) {
            usedNames.emplace(*clip.sourceFile);
            usedNames.emplace(PortableFilePath::fileName(*clip.sourceFile));
        }
    };
    for (const auto& track : session.tracks) {
        for (const auto& clip : track.clips)
            note(clip);
        for (const auto& playlist : track.playlists)
            for (const auto& clip : playlist.clips)
                note(clip);
    }
    std::vector<QVXPoolFile> unused;
    for (const auto& file : session.poolFiles) {
        if (file.mediaKind() != QVXMediaKind::audio)
            continue;
        const bool isUsed =
            file.id ? usedIDs.count(TextKey(*file.id)) > 0
                    : usedNames.count(TextKey(file.displayName())) > 0 ||
                          usedNames.count(TextKey(PortableFilePath::fileName(file.path))) > 0;
        if (!isUsed)
            unused.push_back(file);
    }
    return sortedByDisplayName(std::move(unused));
}

std::vector<QVXConversionNotice> poolOnlyAudioNotices(const QVXSession& session, DAWFormat target) {
    const std::string code(upperCaseCode(target));
    const std::string explanation =
        "Pool-only audio sources have no timeline placement and cannot currently be represented "
        "by " +
        code + "; they were omitted.";
    std::vector<QVXConversionNotice> notices;
    for (const auto& file : poolOnlyAudioFiles(session)) {
        const std::string name = file.displayName();
        notices.emplace_back("Pool-only Audio source '" + name +
                                 "' has no timeline placement and cannot currently be represented "
                                 "by " +
                                 code + "; it was omitted.",
                             "qvx.audioPoolOnly", explanation, name);
    }
    return notices;
}

std::vector<QVXConversionNotice> poolOnlyVideoNotices(const QVXSession& session, DAWFormat target) {
    std::unordered_set<TextKey> usedIDs;
    std::unordered_set<TextKey> usedNames;
    for (const auto& clip : session.videoClips) {
        if (clip.sourcePoolID) {
            usedIDs.emplace(*clip.sourcePoolID);
        } else {
            usedNames.emplace(clip.sourceFile);
            usedNames.emplace(PortableFilePath::lastSlashComponent(clip.sourceFile));
        }
    }
    for (const auto& track : session.tracks)
        if (track.alternatives)
            for (const auto& payload : track.alternatives->video)
                for (const auto& clip : payload.clips)
                    if (clip.sourcePoolID)
                        usedIDs.emplace(*clip.sourcePoolID);
    std::vector<QVXPoolFile> unused;
    for (const auto& file : session.poolFiles) {
        if (file.mediaKind() != QVXMediaKind::video)
            continue;
        const bool isUsed =
            file.id
                ? usedIDs.count(TextKey(*file.id)) > 0
                : usedNames.count(TextKey(file.displayName())) > 0 ||
                      usedNames.count(TextKey(PortableFilePath::lastSlashComponent(file.path))) > 0;
        if (!isUsed)
            unused.push_back(file);
    }
    const std::string code(upperCaseCode(target));
    const std::string explanation =
        "Pool-only video sources have no timeline placement and cannot currently be represented "
        "by " +
        code + "; they were omitted.";
    std::vector<QVXConversionNotice> notices;
    for (const auto& file : sortedByDisplayName(std::move(unused))) {
        const std::string name = file.displayName();
        notices.emplace_back("Pool-only Video source '" + name +
                                 "' has no timeline placement and cannot currently be represented "
                                 "by " +
                                 code + "; it was omitted.",
                             "qvx.videoPoolOnly", explanation, name);
    }
    return notices;
}

std::vector<QVXConversionNotice> poolOnlyMIDIFileNotices(const QVXSession& session) {
    const std::string text =
        "Cubase/Nuendo Pool holds audio/video files only; this retained MIDI file is omitted "
        "(CPR_FORMAT \u00a76.8.1).";
    std::vector<QVXConversionNotice> notices;
    for (const auto& file : session.poolFiles) {
        if (!file.retainedName || file.mediaKind() != QVXMediaKind::unknown)
            continue;
        const std::string extension =
            Text::lowercased(mediaPathExtension(PortableFilePath::fileName(file.path)));
        if (extension != "mid" && extension != "midi")
            continue;
        notices.emplace_back("Pool-only MIDI file '" + file.path + "' (id '" +
                                 file.id.value_or(file.path) + "') " + text,
                             "qvx.midiPoolFile", text, file.path);
    }
    return notices;
}

std::vector<QVXConversionNotice> retainedItemNotices(const QVXSession& session,
                                                     const std::set<std::string>& keeping) {
    const std::string text =
        "The edited Project Bay/pool instance is not yet preserved. An audio window could be "
        "kept as a Pool region (not yet implemented); fades/gain/sync/loop are not representable "
        "in the Pool. The source file is kept in the Pool; video windows are omitted.";
    const std::set<TextKey> kept(keeping.begin(), keeping.end());
    std::vector<QVXConversionNotice> notices;
    for (const auto& poolClip : session.poolClips) {
        if (poolClip.midi || kept.count(TextKey(poolClip.id)) > 0)
            continue;
        notices.emplace_back(
            "Retained item '" + poolClip.name + "' (id '" + poolClip.id + "') " + text,
            "qvx.retainedFileClip", text, poolClip.name);
    }
    return notices;
}

std::vector<std::string> poolOnlyMIDIMessages(const QVXSession& session, DAWFormat target) {
    return QVXConversionNotice::messages(poolOnlyMIDINotices(session, target));
}

std::vector<std::string> poolOnlyAudioMessages(const QVXSession& session, DAWFormat target) {
    return QVXConversionNotice::messages(poolOnlyAudioNotices(session, target));
}

std::vector<std::string> poolOnlyVideoMessages(const QVXSession& session, DAWFormat target) {
    return QVXConversionNotice::messages(poolOnlyVideoNotices(session, target));
}

}  // namespace mavrelund
