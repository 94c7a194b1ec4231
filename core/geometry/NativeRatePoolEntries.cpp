#include "core/geometry/NativeRatePoolEntries.hpp"

#include "core/geometry/ClipSourceClock.hpp"
#include "core/geometry/ClipWalk.hpp"
#include "core/model/QVXSession.hpp"

#include <set>
#include <utility>

namespace mavrelund {

QVXPoolGroups groupedByID(const std::vector<QVXPoolFile>& files) {
    QVXPoolGroups groups;
    for (const QVXPoolFile& file : files) {
        if (file.id)
            groups[TextKey(*file.id)].push_back(file);
    }
    return groups;
}

QVXPoolGroups eligiblePoolGroups(const std::vector<QVXPoolFile>& files) {
    std::vector<QVXPoolFile> eligible;
    for (const QVXPoolFile& file : files) {
        if (file.id && file.mediaKind() != QVXMediaKind::video)
            eligible.push_back(file);
    }
    return groupedByID(eligible);
}

std::optional<std::int64_t> poolFileRate(const std::vector<QVXPoolFile>& group) {
    if (group.size() != 1)
        return std::nullopt;
    const QVXPoolFile& file = group.front();
    if (file.cachedAudioInfo)
        return file.cachedAudioInfo->sampleRate;
    return file.sampleRateHint;
}

std::map<TextKey, std::int64_t> mismatchedPoolSampleRates(const QVXPoolGroups& groups,
                                                          const QVXSession& session) {
    std::map<TextKey, std::int64_t> rates;
    for (const auto& [id, group] : groups) {
        const auto rate = poolFileRate(group);
        if (rate && *rate > 0 && *rate != session.sampleRate)
            rates.emplace(id, *rate);
    }
    return rates;
}

std::vector<QVXNestedClip> remappingPoolIDs(std::vector<QVXNestedClip> clips,
                                            const std::map<TextKey, std::string>& mapping,
                                            const std::map<TextKey, std::int64_t>& mismatched,
                                            const QVXSession& session) {
    ClipWorkList work(std::move(clips));
    std::vector<std::optional<QVXNestedClip>> entries;
    entries.reserve(work.clips().size());
    for (QVXNestedClip& clip : work.clips()) {
        if (clip.sourcePoolID) {
            const TextKey id(*clip.sourcePoolID);
            const auto mapped = mapping.find(id);
            const auto rate = mismatched.find(id);
            if (mapped != mapping.end() && rate != mismatched.end() &&
                !playsAtNativeRate(clip, session.sampleRate, rate->second))
                clip.sourcePoolID = mapped->second;
        }
        entries.emplace_back(std::move(clip));
    }
    return work.rebuild(std::move(entries));
}

QVXSession splittingMixedRatePoolEntries(const QVXSession& session) {
    const QVXPoolGroups groups = eligiblePoolGroups(session.poolFiles);
    const std::map<TextKey, std::int64_t> mismatched = mismatchedPoolSampleRates(groups, session);
    std::set<TextKey> known;
    for (const QVXPoolFile& file : session.poolFiles) {
        if (file.id)
            known.insert(TextKey(*file.id));
    }
    std::set<TextKey> native;
    std::set<TextKey> other;
    forEachSessionClip(session, true, [&](const QVXNestedClip& clip) {
        if (!clip.sourcePoolID)
            return;
        const TextKey id(*clip.sourcePoolID);
        known.insert(id);
        const auto rate = mismatched.find(id);
        if (rate == mismatched.end())
            return;
        if (playsAtNativeRate(clip, session.sampleRate, rate->second))
            native.insert(id);
        else
            other.insert(id);
    });

    std::map<TextKey, std::string> mapping;
    std::vector<QVXPoolFile> added;
    // Both sets are ordered, so the mixed identities come in ascending order.
    for (const TextKey& id : native) {
        if (other.count(id) == 0)
            continue;
        const QVXPoolFile& original = groups.at(id).front();
        std::string candidate;
        for (std::uint64_t counter = 1;; ++counter) {
            candidate = *original.id + ".playback." + std::to_string(counter);
            if (known.count(TextKey(candidate)) == 0)
                break;
        }
        known.insert(TextKey(candidate));
        mapping.emplace(id, candidate);
        QVXPoolFile copy = original;
        copy.id = candidate;
        copy.retainedName.reset();
        added.push_back(std::move(copy));
    }
    if (mapping.empty())
        return session;

    QVXSession result = session;
    result.poolFiles.insert(result.poolFiles.end(), added.begin(), added.end());
    const auto remap = [&](std::vector<QVXNestedClip>& clips) {
        clips = remappingPoolIDs(std::move(clips), mapping, mismatched, session);
    };
    for (QVXTrack& track : result.tracks) {
        remap(track.clips);
        for (QVXPlaylist& playlist : track.playlists)
            remap(playlist.clips);
        if (track.alternatives) {
            for (auto& payload : track.alternatives->audio)
                remap(payload.clips);
        }
    }
    for (QVXPoolClip& poolClip : result.poolClips) {
        if (poolClip.midi)
            continue;
        std::vector<QVXNestedClip> single;
        single.push_back(std::move(poolClip.clip));
        poolClip.clip =
            std::move(remappingPoolIDs(std::move(single), mapping, mismatched, session).front());
    }
    return result;
}

std::map<TextKey, std::int64_t> nativeRatePoolSampleRates(const QVXSession& session) {
    const QVXPoolGroups groups = eligiblePoolGroups(session.poolFiles);
    std::map<TextKey, std::int64_t> rates;
    for (const auto& [id, group] : groups) {
        const auto rate = poolFileRate(group);
        if (rate && *rate >= 1)
            rates.emplace(id, *rate);
    }
    std::set<TextKey> playedOtherwise;
    forEachSessionClip(session, true, [&](const QVXNestedClip& clip) {
        if (!clip.sourcePoolID)
            return;
        const auto rate = rates.find(TextKey(*clip.sourcePoolID));
        if (rate != rates.end() && !playsAtNativeRate(clip, session.sampleRate, rate->second))
            playedOtherwise.insert(rate->first);
    });
    for (const TextKey& id : playedOtherwise)
        rates.erase(id);
    return rates;
}

}  // namespace mavrelund
