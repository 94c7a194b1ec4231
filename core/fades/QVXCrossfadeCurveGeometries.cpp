#include "core/fades/QVXCrossfadeCurveGeometries.hpp"

#include "core/model/QVXSession.hpp"

#include <vector>

namespace mavrelund {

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

std::vector<QVXFadeGeometry> crossfadeCurveGeometries(const QVXSession& session) {
    std::vector<QVXFadeGeometry> geometries;
    for (const auto& track : session.tracks) {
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
    for (const auto& poolClip : session.poolClips)
        collectGeometries(poolClip.clip, geometries);
    return geometries;
}

}  // namespace mavrelund
