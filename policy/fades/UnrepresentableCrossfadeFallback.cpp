#include "policy/fades/UnrepresentableCrossfadeFallback.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "policy/clips/SessionClipListVisitor.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <utility>

namespace mavrelund {
namespace {

constexpr int kSideSampleCount = 21;

std::string lowerCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The application a display name speaks of; anything unknown is Pro Tools, the other caller.
UserMessageTarget messageTarget(const std::string& displayName) {
    const std::string name = lowerCased(displayName);
    if (name == "reaper")
        return UserMessageTarget::reaper;
    if (name == "cubase")
        return UserMessageTarget::cubase;
    if (name == "nuendo")
        return UserMessageTarget::nuendo;
    return UserMessageTarget::proTools;
}

// The gain at `x` on the polyline of `points`, sorted by position with at least two entries.
// At a position shared by several points the last of them holds.
double gainAt(const std::vector<QVXFadeGeometry::Point>& points, double x) {
    if (x <= points.front().positionSamples)
        return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QVXFadeGeometry::Point& left = points[i - 1];
        const QVXFadeGeometry::Point& right = points[i];
        if (x < right.positionSamples) {
            const double span = right.positionSamples - left.positionSamples;
            if (span <= 0)
                return right.value;
            return left.value + (x - left.positionSamples) / span * (right.value - left.value);
        }
    }
    return points.back().value;
}

}  // namespace

std::optional<std::vector<double>> resampledSideGains(const QVXFadeCurve& side, bool incoming) {
    if (!side.geometry)
        return std::nullopt;
    const QVXFadeGeometry& geometry = *side.geometry;
    if (geometry.frame.size() != 4 || geometry.points.size() < 2)
        return std::nullopt;
    const double length = geometry.frame[1];
    if (!std::isfinite(length) || !(length > 0))
        return std::nullopt;
    std::vector<QVXFadeGeometry::Point> points = geometry.points;
    for (QVXFadeGeometry::Point& point : points) {
        if (!std::isfinite(point.positionSamples) || !std::isfinite(point.value))
            return std::nullopt;
        point.positionSamples = std::clamp(point.positionSamples, 0.0, length);
    }
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return a.positionSamples < b.positionSamples;
    });
    const double startGain = incoming ? 0 : 1;
    if (points.front().value != startGain || points.back().value != 1 - startGain)
        return std::nullopt;
    std::vector<double> gains;
    gains.reserve(kSideSampleCount);
    for (int k = 0; k < kSideSampleCount; ++k)
        gains.push_back(gainAt(points, length * k / (kSideSampleCount - 1)));
    return gains;
}

QVXSession approximatingUnrepresentableCrossfades(QVXSession session,
                                                  const UnrepresentableCrossfadeTarget& target,
                                                  std::set<std::string>& reportedKeys,
                                                  std::vector<QVXSourceReadIssue>& issues) {
    const UserMessageTarget userTarget = messageTarget(target.name);
    const auto approximate = [&](const QVXNestedClip& clip, const QVXFade& fade,
                                 const std::string& owner,
                                 const std::string& displayName) -> std::optional<QVXFade> {
        if (!fade.crossfadeCurves || fade.duration < 1 || !checkedAdd(fade.start, fade.duration))
            return fade;
        QVXFade result = fade;
        QVXCrossfadeCurves& curves = *result.crossfadeCurves;
        bool changed = false;
        bool failed = false;
        for (const bool incoming : {false, true}) {
            QVXFadeCurve& side = incoming ? curves.incoming : curves.outgoing;
            if (target.isRepresentable(side, incoming))
                continue;
            changed = true;
            const std::optional<std::vector<double>> gains = resampledSideGains(side, incoming);
            if (!gains) {
                failed = true;
                continue;
            }
            if (std::optional<QVXFadeCurve> replacement = target.choose(side, *gains, incoming))
                side = std::move(*replacement);
            else
                failed = true;
        }
        if (!changed)
            return fade;

        if (failed) {
            result.crossfadeCurves.reset();
            result.curveSlope = "equal_power";
            result.shape = 0;
            result.curvature = 0;
            result.curvatureIsKnown = true;
            result.rppFamily = target.omitFallbackFamily
                                   ? std::nullopt
                                   : std::optional<double>(target.fallbackFamily);
        } else {
            curves.outgoing = target.normalize(curves.outgoing, false);
            curves.incoming = target.normalize(curves.incoming, true);
        }
        result.sourceTransitionCurves.reset();
        result.nativeCurveSlot.reset();

        const std::string key = owner + ":" + std::to_string(fade.sourceIndex) + ":" +
                                std::to_string(fade.start) + ":" + std::to_string(fade.duration) +
                                ":" + fade.direction;
        if (reportedKeys.insert(key).second) {
            const std::string subject = clip.name.value_or("Audio clip");
            UserMessage message(UserMessageKey::clip_fadeApproximated, subject, displayName, 1,
                                userTarget, std::nullopt, 0, {{"fadeIdentity", key}});
            issues.emplace_back(
                "Fade data", subject,
                "The fade shape cannot be reproduced exactly in " + target.name + "; " +
                    (failed ? "an Equal Power shape" : "the closest available shape") +
                    " was applied.",
                "fade.unrepresentable", std::nullopt, std::nullopt, std::nullopt,
                std::move(message));
        }
        return result;
    };
    return rewriteClipLists(
        std::move(session), false,
        [&approximate](std::vector<QVXNestedClip>& clips, const std::string& context,
                       const std::string& displayName) {
            visitFadesWithOwners(clips, context, displayName, approximate);
        });
}

}  // namespace mavrelund
