#include "core/geometry/QVXSessionAudioClips.hpp"

#include "core/geometry/ClipWalk.hpp"
#include "core/model/QVXSession.hpp"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace mavrelund {

void forEachAudioClip(const QVXSession& session,
                      const std::function<void(const QVXNestedClip&)>& body) {
    std::vector<const QVXNestedClip*> stack;
    for (const auto& track : session.tracks) {
        for (const auto& clip : track.clips)
            stack.push_back(&clip);
        for (const auto& playlist : track.playlists)
            for (const auto& clip : playlist.clips)
                stack.push_back(&clip);
        if (track.alternatives)
            for (const auto& payload : track.alternatives->audio)
                for (const auto& clip : payload.clips)
                    stack.push_back(&clip);
    }
    for (const auto& poolClip : session.poolClips)
        if (!poolClip.midi)
            stack.push_back(&poolClip.clip);
    while (!stack.empty()) {
        const QVXNestedClip* clip = stack.back();
        stack.pop_back();
        body(*clip);
        for (const auto& member : clip->materialMembers)
            stack.push_back(&member);
        if (clip->alternatives)
            for (const auto& take : clip->alternatives->takes)
                stack.push_back(&take.clip.get());
    }
}

void updateEachAudioClip(QVXSession& session, const std::function<void(QVXNestedClip&)>& body) {
    auto update = [&](std::vector<QVXNestedClip>& clips) {
        ClipWorkList work(std::move(clips));
        std::vector<std::optional<QVXNestedClip>> entries;
        entries.reserve(work.clips().size());
        for (auto& clip : work.clips()) {
            body(clip);
            entries.emplace_back(std::move(clip));
        }
        clips = work.rebuild(std::move(entries));
    };
    for (auto& track : session.tracks) {
        update(track.clips);
        for (auto& playlist : track.playlists)
            update(playlist.clips);
        if (track.alternatives)
            for (auto& payload : track.alternatives->audio)
                update(payload.clips);
    }
    std::vector<QVXNestedClip> poolList;
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < session.poolClips.size(); ++i)
        if (!session.poolClips[i].midi) {
            poolList.push_back(std::move(session.poolClips[i].clip));
            owners.push_back(i);
        }
    update(poolList);
    for (std::size_t k = 0; k < owners.size() && k < poolList.size(); ++k)
        session.poolClips[owners[k]].clip = std::move(poolList[k]);
}

}  // namespace mavrelund
