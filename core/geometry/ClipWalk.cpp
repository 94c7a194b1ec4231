#include "core/geometry/ClipWalk.hpp"
#include "core/model/QVXSession.hpp"

#include <utility>

namespace mavrelund {

void forEachSessionClip(const QVXSession& session, bool includePoolClips,
                        const std::function<void(const QVXNestedClip&)>& visit) {
    std::vector<const QVXNestedClip*> pending;
    const auto addAll = [&pending](const std::vector<QVXNestedClip>& clips) {
        for (const QVXNestedClip& clip : clips)
            pending.push_back(&clip);
    };
    for (const QVXTrack& track : session.tracks) {
        addAll(track.clips);
        for (const QVXPlaylist& playlist : track.playlists)
            addAll(playlist.clips);
        if (track.alternatives) {
            for (const auto& payload : track.alternatives->audio)
                addAll(payload.clips);
        }
    }
    if (includePoolClips) {
        for (const QVXPoolClip& poolClip : session.poolClips) {
            if (!poolClip.midi)
                pending.push_back(&poolClip.clip);
        }
    }
    for (std::size_t index = 0; index < pending.size(); ++index) {
        const QVXNestedClip& clip = *pending[index];
        addAll(clip.materialMembers);
        if (clip.alternatives) {
            for (const QVXTake& take : clip.alternatives->takes)
                pending.push_back(&take.clip.get());
        }
        visit(clip);
    }
}

ClipWorkList::ClipWorkList(std::vector<QVXNestedClip> clips)
    : clips_(std::move(clips)), topCount_(clips_.size()) {
    for (std::size_t index = 0; index < clips_.size(); ++index) {
        std::vector<QVXNestedClip> members = std::move(clips_[index].materialMembers);
        clips_[index].materialMembers.clear();
        std::vector<QVXNestedClip> takes;
        if (clips_[index].alternatives) {
            for (QVXTake& take : clips_[index].alternatives->takes) {
                takes.push_back(std::move(take.clip.get()));
                take.clip.get() = QVXNestedClip{};
            }
        }
        std::vector<std::size_t> memberPositions;
        for (QVXNestedClip& member : members) {
            memberPositions.push_back(clips_.size());
            clips_.push_back(std::move(member));
        }
        std::vector<std::size_t> takePositions;
        for (QVXNestedClip& take : takes) {
            takePositions.push_back(clips_.size());
            clips_.push_back(std::move(take));
        }
        memberPositions_.push_back(std::move(memberPositions));
        takePositions_.push_back(std::move(takePositions));
    }
}

std::vector<QVXNestedClip> ClipWorkList::rebuild(
    std::vector<std::optional<QVXNestedClip>> entries,
    const std::function<void(const QVXNestedClip&)>& onMissingDependent) const {
    entries.resize(clips_.size());
    for (std::size_t position = clips_.size(); position-- > 0;) {
        std::optional<QVXNestedClip>& entry = entries[position];
        if (!entry)
            continue;
        bool complete = true;
        for (const std::size_t member : memberPositions_[position])
            complete = complete && entries[member].has_value();
        for (const std::size_t take : takePositions_[position])
            complete = complete && entries[take].has_value();
        if (!complete) {
            if (onMissingDependent)
                onMissingDependent(*entry);
            entry.reset();
            continue;
        }
        entry->materialMembers.clear();
        for (const std::size_t member : memberPositions_[position])
            entry->materialMembers.push_back(std::move(*entries[member]));
        if (entry->alternatives) {
            auto& takes = entry->alternatives->takes;
            const auto& positions = takePositions_[position];
            for (std::size_t k = 0; k < takes.size() && k < positions.size(); ++k)
                takes[k].clip.get() = std::move(*entries[positions[k]]);
        }
    }
    std::vector<QVXNestedClip> result;
    for (std::size_t position = 0; position < topCount_; ++position) {
        if (entries[position])
            result.push_back(std::move(*entries[position]));
    }
    return result;
}

}  // namespace mavrelund
