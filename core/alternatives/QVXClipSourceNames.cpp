#include "core/alternatives/QVXClipSourceNames.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXSessionFormat.hpp"
#include "core/model/QVXTrack.hpp"

#include <string_view>
#include <vector>

namespace mavrelund {
namespace {

// The path without the extension of its last component; a leading dot starts no extension
// and directories keep theirs.
std::string removingPathExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart || dot + 1 == path.size())
        return path;
    return path.substr(0, dot);
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void decorate(QVXNestedClip& clip, const QVXPoolNames& pool) {
    if (std::optional<std::string> name = decoratedClipName(clip, pool))
        clip.name = std::move(*name);
}

void visit(std::vector<QVXNestedClip>& clips, const QVXPoolNames& pool) {
    for (QVXNestedClip& clip : clips) {
        if (clip.alternatives) {
            for (QVXTake& take : clip.alternatives->takes)
                decorate(*take.clip, pool);
            decorate(clip, pool);
        } else if (clip.sourceLane) {
            decorate(clip, pool);
        }
    }
}

}  // namespace

QVXPoolNames poolNames(const QVXSession& session) {
    QVXPoolNames result;
    for (const QVXPoolFile& file : session.poolFiles) {
        if (file.id && file.name && !file.name->empty())
            result.insert_or_assign(TextKey(*file.id), *file.name);
    }
    return result;
}

std::optional<std::string> sourceDisplayName(const QVXNestedClip& clip, const QVXPoolNames& pool) {
    if (clip.sourcePoolID) {
        const auto found = pool.find(TextKey(*clip.sourcePoolID));
        if (found != pool.end())
            return found->second;
    }
    if (clip.sourceFile && !clip.sourceFile->empty())
        return removingPathExtension(*clip.sourceFile);
    return std::nullopt;
}

std::optional<std::string> decoratedClipName(const QVXNestedClip& clip, const QVXPoolNames& pool) {
    if (!clip.name || clip.name->empty())
        return std::nullopt;
    const std::optional<std::string> display = sourceDisplayName(clip, pool);
    if (!display || display->empty() || *display == *clip.name ||
        endsWith(*clip.name, "(" + *display + ")"))
        return std::nullopt;
    return *clip.name + " (" + *display + ")";
}

void decorateClipNamesWithSources(QVXSession& session) {
    const std::optional<DAWFormat> source = exactSourceFormat(session);
    if (!source || !isSteinberg(*source))
        return;
    const QVXPoolNames pool = poolNames(session);
    for (QVXTrack& track : session.tracks) {
        visit(track.clips, pool);
        for (QVXPlaylist& playlist : track.playlists)
            visit(playlist.clips, pool);
        if (track.alternatives) {
            for (auto& payload : track.alternatives->audio)
                visit(payload.clips, pool);
        }
    }
}

}  // namespace mavrelund
