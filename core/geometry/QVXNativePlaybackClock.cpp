#include "core/geometry/QVXNativePlaybackClock.hpp"

#include "core/geometry/ClipSourceClock.hpp"
#include "core/geometry/ClipWalk.hpp"
#include "core/model/QVXError.hpp"

#include <optional>
#include <utility>

namespace mavrelund::QVXNativePlaybackClock {
namespace {

constexpr const char* kSection = "Audio source clock";
constexpr const char* kConversionFailed =
    "Placement omitted — source clock coordinates exceed the supported range";
constexpr const char* kDependentMissing =
    "Placement omitted — a dependent source-clock constituent is unavailable";

}  // namespace

Result toSessionClock(const QVXSession& session) {
    return convert(session, false);
}

Result toNativeClock(const QVXSession& session) {
    return convert(session, true);
}

std::map<TextKey, std::int64_t> singleRates(
    const std::map<TextKey, std::vector<std::int64_t>>& ratesByID) {
    std::map<TextKey, std::int64_t> rates;
    for (const auto& [id, list] : ratesByID) {
        if (list.size() == 1)
            rates.emplace(id, list.front());
    }
    return rates;
}

std::map<TextKey, std::int64_t> rateMap(const QVXSession& session) {
    std::map<TextKey, std::vector<std::int64_t>> ratesByID;
    for (const QVXPoolFile& file : session.poolFiles) {
        if (file.mediaKind() == QVXMediaKind::video || !file.id)
            continue;
        const std::optional<std::int64_t> rate =
            file.cachedAudioInfo ? std::optional<std::int64_t>(file.cachedAudioInfo->sampleRate)
                                 : file.sampleRateHint;
        if (!rate || *rate <= 0)
            continue;
        ratesByID[TextKey(*file.id)].push_back(*rate);
    }
    return singleRates(ratesByID);
}

void appendIssue(const QVXNestedClip& clip, const std::string& detail, const std::string& section,
                 std::vector<QVXSourceReadIssue>& issues) {
    QVXSourceReadIssue issue;
    issue.section = section;
    issue.subject = clip.name ? *clip.name : clip.sourcePoolID.value_or("Audio clip");
    issue.detail = detail;
    issues.push_back(std::move(issue));
}

std::vector<QVXNestedClip> convertClips(std::vector<QVXNestedClip> clips,
                                        const std::map<TextKey, std::int64_t>& rates,
                                        std::vector<QVXSourceReadIssue>& issues, bool toNative,
                                        const QVXSession& session) {
    ClipWorkList work(std::move(clips));
    std::vector<std::optional<QVXNestedClip>> entries;
    entries.reserve(work.clips().size());
    for (QVXNestedClip& clip : work.clips()) {
        const auto rate = clip.sourcePoolID ? rates.find(TextKey(*clip.sourcePoolID)) : rates.end();
        if (rate == rates.end()) {
            entries.emplace_back(std::move(clip));
            continue;
        }
        try {
            entries.emplace_back(
                toNative ? convertedToNativeClock(clip, session.sampleRate, rate->second, issues)
                         : convertedToSessionClock(clip, session.sampleRate, rate->second, issues));
        } catch (const QVXError&) {
            appendIssue(clip, kConversionFailed, kSection, issues);
            entries.emplace_back(std::nullopt);
        }
    }
    return work.rebuild(std::move(entries), [&issues](const QVXNestedClip& clip) {
        appendIssue(clip, kDependentMissing, kSection, issues);
    });
}

Result convert(const QVXSession& session, bool toNative) {
    const std::map<TextKey, std::int64_t> rates = rateMap(session);
    std::vector<QVXSourceReadIssue> issues;
    QVXSession result = session;
    const auto convertList = [&](std::vector<QVXNestedClip>& clips) {
        clips = convertClips(std::move(clips), rates, issues, toNative, session);
    };
    for (QVXTrack& track : result.tracks) {
        convertList(track.clips);
        for (QVXPlaylist& playlist : track.playlists)
            convertList(playlist.clips);
        if (track.alternatives) {
            for (auto& payload : track.alternatives->audio)
                convertList(payload.clips);
        }
    }
    std::vector<QVXPoolClip> poolClips;
    poolClips.reserve(result.poolClips.size());
    for (QVXPoolClip& poolClip : result.poolClips) {
        if (!poolClip.midi) {
            std::vector<QVXNestedClip> single;
            single.push_back(std::move(poolClip.clip));
            std::vector<QVXNestedClip> converted =
                convertClips(std::move(single), rates, issues, toNative, session);
            if (converted.empty())
                continue;
            poolClip.clip = std::move(converted.front());
        }
        poolClips.push_back(std::move(poolClip));
    }
    result.poolClips = std::move(poolClips);
    if (!toNative)
        result.sourceReadIssues.insert(result.sourceReadIssues.end(), issues.begin(), issues.end());
    return {std::move(result), std::move(issues)};
}

}  // namespace mavrelund::QVXNativePlaybackClock
