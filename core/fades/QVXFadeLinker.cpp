#include "core/fades/QVXFadeLinker.hpp"

#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace mavrelund::QVXFadeLinker {
namespace {

constexpr std::string_view fadeInDirection = "fade_in";
constexpr std::string_view fadeOutDirection = "fade_out";
constexpr std::string_view crossfadeDirection = "crossfade";

constexpr std::string_view unrepresentableProblem = "fade.unrepresentable";
constexpr std::string_view sourceHandlesProblem = "fade.sourceHandlesUnavailable";

// 2^63: doubles strictly between minus and plus this lie strictly inside the int64 range.
constexpr double integerLimit = 9223372036854775808.0;

bool fitsInteger(__int128 value) {
    return value >= std::numeric_limits<std::int64_t>::min() &&
           value <= std::numeric_limits<std::int64_t>::max();
}

double roundHalfEven(double value) {
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0))
        rounded += 1;
    return rounded;
}

bool strictlyInsideIntegerRange(double value) {
    return value > -integerLimit && value < integerLimit;
}

bool isUnrepresentable(const QVXReadFade& record) {
    return record.direction == crossfadeDirection && !record.resolvedEnd();
}

std::string clipName(const QVXNestedClip& clip) {
    return clip.name.value_or("Audio clip");
}

QVXConversionNotice notice(std::string message, std::string_view problem, std::string subject) {
    QVXConversionNotice result;
    result.message = std::move(message);
    result.problem = std::string(problem);
    result.subject = std::move(subject);
    return result;
}

QVXConversionNotice unrepresentableNotice(const QVXReadFade& record) {
    return notice(record.track + ": crossfade at " + std::to_string(record.start) +
                      " exceeds the supported sample range; fade omitted, clips retained.",
                  unrepresentableProblem, record.region.value_or(record.track));
}

QVXConversionNotice extensionNotice(const QVXNestedClip& clip, std::string_view reason) {
    const std::string name = clipName(clip);
    return notice(
        name + ": Crossfade extension omitted \u2014 " + std::string(reason) + "; clip retained.",
        sourceHandlesProblem, name);
}

// Moves the end of a clip that stops inside [s, x) to x.
void extendOutgoing(QVXNestedClip& clip, std::int64_t s, std::int64_t x, std::int64_t& count) {
    if (clip.end < s || clip.end >= x)
        return;
    const double d = static_cast<double>(static_cast<__int128>(x) - clip.end);
    clip.end = x;
    if (clip.exactEndSamples)
        *clip.exactEndSamples += d;
    if (clip.exactSourceDurationSamples)
        *clip.exactSourceDurationSamples += d * clip.playRate;
    ++count;
}

// Moves the start of a clip that begins inside (s, x] back to s, reaching earlier into its
// source; skipped with a notice when the source or the sync coordinate cannot follow.
void extendIncoming(QVXNestedClip& clip, std::int64_t s, std::int64_t x, std::int64_t& count,
                    std::vector<QVXConversionNotice>& notices) {
    if (clip.start <= s || clip.start > x)
        return;
    const __int128 wideDistance = static_cast<__int128>(clip.start) - s;
    const double d = static_cast<double>(wideDistance);
    const double rate = clip.playRate;
    const double sourceIn = clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
    const double sourceDuration =
        clip.exactSourceDurationSamples
            ? *clip.exactSourceDurationSamples
            : static_cast<double>(static_cast<__int128>(clip.end) - clip.start) * rate;
    const double newSourceIn = sourceIn - rate * d;
    const double newSourceDuration = sourceDuration + rate * d;
    const double sum = newSourceIn + newSourceDuration;

    bool handles = std::isfinite(newSourceIn) && newSourceIn >= 0 &&
                   std::isfinite(newSourceDuration) && newSourceDuration >= 0 && std::isfinite(sum);
    double roundedSourceIn = 0;
    if (handles) {
        roundedSourceIn = roundHalfEven(newSourceIn);
        const double roundedSum = roundHalfEven(sum);
        handles = strictlyInsideIntegerRange(roundedSourceIn) &&
                  strictlyInsideIntegerRange(roundedSum) && roundedSum >= roundedSourceIn;
    }
    if (!handles) {
        notices.push_back(extensionNotice(clip, "source handles are unavailable"));
        return;
    }
    if (clip.syncOffsetSamples && !fitsInteger(*clip.syncOffsetSamples + wideDistance)) {
        notices.push_back(extensionNotice(clip, "sync coordinate exceeds the supported range"));
        return;
    }

    const bool keepsIntegerSource = rate == 1 && !clip.exactSourceInSamples;
    clip.start = s;
    clip.sourceIn = static_cast<std::int64_t>(roundedSourceIn);
    if (!keepsIntegerSource) {
        clip.exactSourceInSamples = newSourceIn;
        clip.exactSourceDurationSamples = newSourceDuration;
    }
    if (clip.exactStartSamples)
        *clip.exactStartSamples -= d;
    if (clip.syncOffsetSamples)
        clip.syncOffsetSamples = static_cast<std::int64_t>(*clip.syncOffsetSamples + wideDistance);
    if (clip.exactSyncOffsetSamples)
        *clip.exactSyncOffsetSamples += d;
    ++count;
}

// Trims, within each playlist, a clip's end back to the start of the next clip it overlaps,
// unless a fade-out ends somewhere in the overlap.
std::int64_t trimOverlapsWithoutFade(std::vector<QVXNestedClip>& clips,
                                     const std::map<std::int64_t, QVXReadFade>& fadeOutAnchors) {
    std::map<TextKey, std::vector<std::size_t>> playlists;
    for (std::size_t index = 0; index < clips.size(); ++index)
        playlists[TextKey(clips[index].playlistName.value_or(""))].push_back(index);
    std::int64_t trimmed = 0;
    for (auto& [name, order] : playlists) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (clips[a].start != clips[b].start)
                return clips[a].start < clips[b].start;
            return clips[a].end > clips[b].end;
        });
        for (std::size_t position = 1; position < order.size(); ++position) {
            QVXNestedClip& earlier = clips[order[position - 1]];
            const QVXNestedClip& later = clips[order[position]];
            if (later.start >= earlier.end)
                continue;
            const auto anchor = fadeOutAnchors.lower_bound(later.start);
            if (anchor != fadeOutAnchors.end() && anchor->first <= earlier.end)
                continue;
            earlier.end = later.start;
            ++trimmed;
        }
    }
    return trimmed;
}

// Whether the clip itself carries the plain fade-in `record` describes.
bool carriesFadeIn(const QVXNestedClip& clip, const QVXReadFade& record) {
    const std::optional<std::int64_t> length = record.resolvedDuration();
    if (!length)
        return false;
    return std::any_of(clip.fades.begin(), clip.fades.end(), [&](const QVXFade& fade) {
        return fade.direction == fadeInDirection && fade.start == record.start &&
               fade.duration == *length && fade.region == record.region &&
               fade.curveSlope == record.curveSlope && fade.shape == record.shape &&
               fade.curvature == record.curvature;
    });
}

template <class Map>
const QVXReadFade* lookup(const Map& map, std::int64_t key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

Linked link(const std::vector<QVXNestedClip>& clips, const std::vector<QVXReadFade>& fades,
            bool trimOverlaps) {
    Linked result;
    result.clips = clips;

    std::vector<const QVXReadFade*> unrepresentable;
    std::vector<const QVXReadFade*> working;
    for (const QVXReadFade& record : fades)
        (isUnrepresentable(record) ? unrepresentable : working).push_back(&record);

    if (!unrepresentable.empty()) {
        std::set<std::pair<std::int64_t, std::int64_t>> omitted;
        for (const QVXReadFade* record : unrepresentable)
            omitted.emplace(record->start, *record->duration);
        for (QVXNestedClip& clip : result.clips) {
            std::erase_if(clip.fades, [&](const QVXFade& fade) {
                return fade.direction == crossfadeDirection &&
                       omitted.count({fade.start, fade.duration}) != 0;
            });
        }
    }

    // Built before any extension or trim: resolution sees the clips as they were placed.
    const SideIndex index(result.clips);

    for (const QVXReadFade* record : unrepresentable)
        result.notices.push_back(unrepresentableNotice(*record));

    for (const QVXReadFade* record : working) {
        if (record->direction != crossfadeDirection)
            continue;
        const std::optional<std::int64_t> end = record->resolvedEnd();
        if (!end)
            continue;
        for (QVXNestedClip& clip : result.clips)
            extendOutgoing(clip, record->start, *end, result.extendedCount);
        for (QVXNestedClip& clip : result.clips)
            extendIncoming(clip, record->start, *end, result.extendedCount, result.notices);
    }

    std::map<std::int64_t, QVXReadFade> fadeInAnchors;
    std::map<std::int64_t, QVXReadFade> plainFadeIns;
    std::map<std::int64_t, QVXReadFade> fadeOutAnchors;
    std::map<std::int64_t, QVXReadFade> outgoingCrossfades;
    std::map<std::int64_t, QVXReadFade> incomingCrossfades;
    for (const QVXReadFade* record : working) {
        if (record->direction == fadeInDirection) {
            fadeInAnchors.insert_or_assign(record->start, *record);
            plainFadeIns.insert_or_assign(record->start, *record);
        } else if (record->direction == fadeOutDirection) {
            fadeOutAnchors.insert_or_assign(record->start, *record);
        } else if (record->direction == crossfadeDirection) {
            fadeInAnchors.insert_or_assign(record->start, *record);
            if (const std::optional<std::int64_t> end = record->resolvedEnd())
                fadeOutAnchors.insert_or_assign(*end, *record);
            if (const std::optional<CrossfadePair> pair = resolveCrossfadePair(*record, index)) {
                for (const std::int64_t owner : pair->outgoing)
                    outgoingCrossfades.insert_or_assign(owner, *record);
                incomingCrossfades.insert_or_assign(pair->incoming, *record);
            }
        }
    }

    if (trimOverlaps)
        result.trimmedCount = trimOverlapsWithoutFade(result.clips, fadeOutAnchors);

    for (std::size_t position = 0; position < result.clips.size(); ++position) {
        const QVXNestedClip& clip = result.clips[position];
        const auto n = static_cast<std::int64_t>(position);
        const QVXReadFade* incoming = lookup(incomingCrossfades, n);
        const QVXReadFade* outgoing = lookup(outgoingCrossfades, n);
        const QVXReadFade* fadeIn = nullptr;
        if (incoming && incoming->start == clip.start) {
            fadeIn = incoming;
        } else if (outgoing && outgoing->start == clip.start) {
            // An outgoing clip that begins where its crossfade begins does not fade in through
            // it; only a plain fade-in the clip really carries applies.
            const QVXReadFade* plain = lookup(plainFadeIns, clip.start);
            if (plain && carriesFadeIn(clip, *plain))
                fadeIn = plain;
        } else {
            fadeIn = lookup(fadeInAnchors, clip.start);
        }
        if (fadeIn)
            result.fadeIn.insert_or_assign(n, *fadeIn);
        if (const QVXReadFade* fadeOut = lookup(fadeOutAnchors, clip.end))
            result.fadeOut.insert_or_assign(n, *fadeOut);
    }
    return result;
}

}  // namespace mavrelund::QVXFadeLinker
