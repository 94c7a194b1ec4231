#include "core/geometry/WarpTransferNotices.hpp"

#include "core/geometry/WarpCurve.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextKey.hpp"

#include <optional>

namespace mavrelund {
namespace {

struct Entry {
    std::string ownerKey;
    std::string ownerLabel;
    // Points into the session, which outlives the walk.
    const QVXNestedClip* clip = nullptr;
    std::optional<std::string> key;
    bool reportable = true;
};

std::string subjectOf(const QVXNestedClip& clip) {
    if (clip.name)
        return *clip.name;
    return clip.sourceFile.value_or("Audio clip");
}

bool sameIdentity(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b)
        return !a && !b;
    return Text::canonicallyEqual(*a, *b);
}

bool sameOptionalNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// The active take is the clip itself when it plays the same curve over the same window.
bool repeatsClip(const QVXNestedClip& clip, const QVXNestedClip& take) {
    return clip.sourceTimeCurve && take.sourceTimeCurve &&
           *clip.sourceTimeCurve == *take.sourceTimeCurve &&
           sameIdentity(clip.sourcePoolID, take.sourcePoolID) && clip.start == take.start &&
           clip.end == take.end && clip.sourceIn == take.sourceIn &&
           sameOptionalNumber(clip.exactSourceInSamples, take.exactSourceInSamples);
}

QVXConversionNotice noticeFor(const std::string& ownerLabel, const QVXNestedClip& clip,
                              UserMessageTarget target) {
    const std::string subject = subjectOf(clip);
    QVXConversionNotice notice;
    notice.message = ownerLabel + ": " + subject + ": internal warp processing is not transferred.";
    notice.problem = "clip.stretch";
    notice.explanation =
        "The detailed source time curve is retained in QVX. The internal warp processing is not "
        "transferred by the current target encoder. Review target timing or render this "
        "processing in the source DAW for exact playback.";
    notice.subject = subject;
    notice.userMessage = UserMessage(UserMessageKey::clip_stretch, subject, ownerLabel, 1, target);
    return notice;
}

}  // namespace

std::vector<QVXConversionNotice> warpTransferNotices(const QVXSession& session,
                                                     UserMessageTarget target,
                                                     const std::set<std::string>& excluding) {
    std::vector<Entry> work;
    for (const QVXTrack& track : session.tracks) {
        const auto addAll = [&](const std::vector<QVXNestedClip>& clips) {
            for (const QVXNestedClip& clip : clips)
                work.push_back({track.id, track.name, &clip, std::nullopt, true});
        };
        addAll(track.clips);
        for (const QVXPlaylist& playlist : track.playlists)
            addAll(playlist.clips);
        if (track.alternatives) {
            for (const auto& payload : track.alternatives->audio)
                addAll(payload.clips);
        }
    }
    for (const QVXPoolClip& poolClip : session.poolClips) {
        if (!poolClip.midi)
            work.push_back(
                {"pool:" + poolClip.id, "Unused pool items", &poolClip.clip, std::nullopt, true});
    }

    std::set<TextKey> excluded;
    for (const std::string& key : excluding)
        excluded.insert(TextKey(key));
    std::set<TextKey> reported;
    std::vector<QVXConversionNotice> notices;
    for (std::size_t index = 0; index < work.size(); ++index) {
        // Copied: appending below may move the entries.
        const Entry entry = work[index];
        const QVXNestedClip& clip = *entry.clip;
        const std::string clipKey = entry.key ? *entry.key : clip.identityKey(entry.ownerKey);
        for (const QVXNestedClip& member : clip.materialMembers)
            work.push_back({entry.ownerKey, entry.ownerLabel, &member, std::nullopt, true});
        if (clip.alternatives) {
            const auto& takes = clip.alternatives->takes;
            for (std::size_t k = 0; k < takes.size(); ++k) {
                const QVXNestedClip& takeClip = takes[k].clip.get();
                const bool active =
                    clip.alternatives->activeTakeIndex >= 0 &&
                    static_cast<std::uint64_t>(clip.alternatives->activeTakeIndex) == k;
                if (active && repeatsClip(clip, takeClip)) {
                    work.push_back({entry.ownerKey, entry.ownerLabel, &takeClip, clipKey, false});
                    continue;
                }
                const std::string takeKey = takeClip.sourceEventID
                                                ? entry.ownerKey + ":" + *takeClip.sourceEventID
                                                : clipKey + "/take:" + takes[k].id;
                work.push_back({entry.ownerKey, entry.ownerLabel, &takeClip, takeKey, true});
            }
        }
        if (!entry.reportable || clip.placementOmitted || !clip.sourceTimeCurve ||
            !hasInternalWarp(clip.sourceTimeCurve->points))
            continue;
        const TextKey key(clipKey);
        if (excluded.count(key) != 0 || reported.count(key) != 0)
            continue;
        reported.insert(key);
        notices.push_back(noticeFor(entry.ownerLabel, clip, target));
    }
    return notices;
}

}  // namespace mavrelund
