#include "core/model/QVXSession.hpp"
#include "core/model/QVXTimecodeText.hpp"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace mavrelund {

std::string timecodeText(std::optional<double> seconds, bool dropFrame, double frameRate) {
    const std::string fullDay = "24:00:00:00";
    if (!seconds)
        return fullDay;
    std::int64_t r = 1;
    if (std::isfinite(frameRate)) {
        // Rates beyond a billion frames per second are no timecode; capping keeps the
        // arithmetic below in range.
        const double rounded = std::round(std::min(frameRate, 1e9));
        if (rounded > 1)
            r = static_cast<std::int64_t>(rounded);
    }
    const double frames = std::round(*seconds * static_cast<double>(r));
    if (!std::isfinite(frames) || frames >= 9.2e18 || frames <= -9.2e18)
        return fullDay;
    const auto total = static_cast<std::int64_t>(frames);
    const std::int64_t s = total / r;
    std::int64_t f = total % r;
    const std::int64_t m = s / 60;
    if (dropFrame && s % 60 == 0 && m % 10 != 0) {
        const std::int64_t d = r > 29 ? 2 * (r / 30) : 2;
        if (f <= d)
            f = d;
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 "%s%02" PRId64,
                  s / 3600, m % 60, s - 60 * m, dropFrame ? ";" : ":", f);
    return buffer;
}

namespace {

void collectGeometries(const QVXNestedClip& clip, std::vector<QVXFadeGeometry>& out) {
    for (const auto& fade : clip.fades) {
        if (!fade.crossfadeCurves)
            continue;
        if (fade.crossfadeCurves->outgoing.geometry)
            out.push_back(*fade.crossfadeCurves->outgoing.geometry);
        if (fade.crossfadeCurves->incoming.geometry)
            out.push_back(*fade.crossfadeCurves->incoming.geometry);
    }
    if (!clip.alternatives)
        return;
    // Takes of takes come before the next take: an explicit stack keeps deep nesting off the
    // call stack.
    std::vector<const QVXNestedClip*> stack;
    for (auto it = clip.alternatives->takes.rbegin(); it != clip.alternatives->takes.rend(); ++it)
        stack.push_back(&it->clip.get());
    while (!stack.empty()) {
        const QVXNestedClip* take = stack.back();
        stack.pop_back();
        for (const auto& fade : take->fades) {
            if (!fade.crossfadeCurves)
                continue;
            if (fade.crossfadeCurves->outgoing.geometry)
                out.push_back(*fade.crossfadeCurves->outgoing.geometry);
            if (fade.crossfadeCurves->incoming.geometry)
                out.push_back(*fade.crossfadeCurves->incoming.geometry);
        }
        if (take->alternatives)
            for (auto it = take->alternatives->takes.rbegin();
                 it != take->alternatives->takes.rend(); ++it)
                stack.push_back(&it->clip.get());
    }
}

}  // namespace

std::vector<QVXFadeGeometry> QVXSession::crossfadeCurveGeometries() const {
    std::vector<QVXFadeGeometry> geometries;
    for (const auto& track : tracks) {
        for (const auto& clip : track.clips)
            collectGeometries(clip, geometries);
        for (const auto& playlist : track.playlists)
            for (const auto& clip : playlist.clips)
                collectGeometries(clip, geometries);
        if (track.alternatives)
            for (const auto& payload : track.alternatives->audio)
                for (const auto& clip : payload.clips)
                    collectGeometries(clip, geometries);
    }
    for (const auto& poolClip : poolClips)
        collectGeometries(poolClip.clip, geometries);
    return geometries;
}

QVXSession QVXSession::removingSourceIssues(
    const std::unordered_set<QVXInsertReportOwner>& omittedInserts,
    const std::unordered_map<QVXSourceIssueCopy, std::vector<std::optional<QVXInsertReportOwner>>>&
        details) const {
    QVXSession result = *this;
    if (omittedInserts.empty())
        return result;
    auto copyOf = [](const QVXSourceReadIssue& issue) {
        return QVXSourceIssueCopy{issue.section, issue.subject, issue.detail, issue.ownerTrackID};
    };
    std::unordered_map<QVXSourceIssueCopy, std::size_t> totals;
    for (const auto& issue : sourceReadIssues)
        ++totals[copyOf(issue)];
    std::unordered_map<QVXSourceIssueCopy, std::size_t> seen;
    std::vector<QVXSourceReadIssue> kept;
    for (const auto& issue : sourceReadIssues) {
        const QVXSourceIssueCopy copy = copyOf(issue);
        const std::size_t occurrence = seen[copy]++;
        bool drop = false;
        if (issue.insertContentOwner) {
            drop = omittedInserts.count(*issue.insertContentOwner) > 0;
        } else if (auto found = details.find(copy);
                   found != details.end() && found->second.size() == totals[copy]) {
            const auto& owner = found->second[occurrence];
            drop = owner && omittedInserts.count(*owner) > 0;
        }
        if (!drop)
            kept.push_back(issue);
    }
    result.sourceReadIssues = std::move(kept);
    return result;
}

}  // namespace mavrelund
