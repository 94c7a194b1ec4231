#include "core/geometry/FileLoopSplit.hpp"

#include "core/geometry/ClipGainEnvelope.hpp"
#include "core/geometry/ClipGeometry.hpp"
#include "core/geometry/SampleArithmetic.hpp"
#include "core/geometry/WarpCurve.hpp"
#include "core/model/QVXError.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund {
namespace {

namespace Arithmetic = SampleArithmetic;

bool isPlainLoopingClip(const QVXNestedClip& clip, std::int64_t fileLength) {
    return fileLength > 0 && clip.loop && clip.start < clip.end && !clip.assembly &&
           !clip.materialAssembly && clip.materialMembers.empty() && !clip.alternatives;
}

bool hasSampleCurve(const QVXNestedClip& clip) {
    return clip.sourceTimeCurve && !clip.sourceTimeCurve->positionIsTicks &&
           clip.sourceTimeCurve->points.size() >= 2;
}

// The position of source frame `p` on the curve, continued with slope 1 beyond its ends.
// The pairs are strictly ascending, so bisection finds the segment.
double curvePosition(const std::vector<WarpPair>& pairs, double p) {
    const WarpPair& first = pairs.front();
    const WarpPair& last = pairs.back();
    if (p <= first.x)
        return p + (first.y - first.x);
    if (p >= last.x)
        return p + (last.y - last.x);
    std::size_t low = 0;
    std::size_t high = pairs.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (pairs[middle].x <= p)
            low = middle;
        else
            high = middle;
    }
    const WarpPair& a = pairs[low];
    const WarpPair& b = pairs[high];
    return a.y + (b.y - a.y) * (p - a.x) / (b.x - a.x);
}

// The curve point of source frame `p` playing at `position`, relative to `base`.
std::optional<QVXSourceTimeCurve::Point> curvePoint(double p, double position, double base) {
    const double offset = p - base;
    const auto roundedOffset = Arithmetic::nearestEven(offset);
    const auto roundedPosition = Arithmetic::nearestEven(position);
    if (!roundedOffset || !roundedPosition)
        return std::nullopt;
    QVXSourceTimeCurve::Point point;
    point.sourceFrameOffset = *roundedOffset;
    point.position = *roundedPosition;
    if (static_cast<double>(*roundedOffset) != offset)
        point.exactSourceFrameOffset = offset;
    if (static_cast<double>(*roundedPosition) != position)
        point.exactPosition = position;
    return point;
}

}  // namespace

bool isLoopFree(const QVXNestedClip& clip, std::int64_t fileLength) {
    if (!isPlainLoopingClip(clip, fileLength) || !hasSampleCurve(clip))
        return false;
    const double sourceIn = clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
    if (!Arithmetic::isNonNegativeFinite(sourceIn))
        return false;
    const double end = clip.exactEndSamples.value_or(static_cast<double>(clip.end));
    const auto sourceEnd = sourcePosition(clip, end);
    return sourceEnd && std::isfinite(*sourceEnd) && *sourceEnd > sourceIn &&
           *sourceEnd <= static_cast<double>(fileLength);
}

std::optional<std::vector<QVXNestedClip>> fileLoopPieces(const QVXNestedClip& clip,
                                                         std::int64_t fileLength) {
    if (!isPlainLoopingClip(clip, fileLength))
        return std::nullopt;
    if (clip.syncOffsetSamples.value_or(0) != 0 || clip.exactSyncOffsetSamples.value_or(0.0) != 0.0)
        return std::nullopt;
    if (!clip.preservePitch && clip.effectivePitchSemis() != 0.0)
        return std::nullopt;
    for (const QVXFade& fade : clip.fades) {
        if (fade.direction != "fade_in" && fade.direction != "fade_out")
            return std::nullopt;
    }
    if (!hasSampleCurve(clip))
        return std::nullopt;

    const std::vector<WarpPair> pairs = curvePairs(*clip.sourceTimeCurve);
    for (const WarpPair& pair : pairs) {
        if (!std::isfinite(pair.x) || !std::isfinite(pair.y))
            return std::nullopt;
    }
    if (!pairsAscending(pairs))
        return std::nullopt;
    const double start = clip.exactStartSamples.value_or(static_cast<double>(clip.start));
    const double end = clip.exactEndSamples.value_or(static_cast<double>(clip.end));
    const double sourceIn = clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
    if (!std::isfinite(start) || !std::isfinite(end) || !(end > start) ||
        !std::isfinite(sourceIn) || !(sourceIn >= 0.0))
        return std::nullopt;
    const auto sourceEnd = sourcePosition(clip, end);
    if (!sourceEnd || !std::isfinite(*sourceEnd) || !(*sourceEnd > sourceIn))
        return std::nullopt;
    const double fileEnd = static_cast<double>(fileLength);
    const double anchor = curvePosition(pairs, sourceIn);
    if (!(sourceIn >= fileEnd || *sourceEnd > fileEnd))
        return std::nullopt;
    // Each pass covers at most one file length, so this bounds the number of pieces before
    // any is built.
    if ((*sourceEnd - sourceIn) / fileEnd > static_cast<double>(kMaxFileLoopPieces - 1))
        return std::nullopt;

    const auto envelope = resolvedExactGainBreakpoints(clip);
    std::vector<QVXNestedClip> pieces;
    std::size_t cursor = 0;
    double current = sourceIn;
    while (true) {
        const bool firstPass = current == sourceIn;
        const double pieceStart =
            firstPass ? start : curvePosition(pairs, current) + start - anchor;
        const double passStart = std::floor(current / fileEnd) * fileEnd;
        const double next = passStart + fileEnd;
        const double segmentEnd = std::min(next, *sourceEnd);
        const bool lastPass = segmentEnd == *sourceEnd;
        const double pieceEnd = lastPass ? end : curvePosition(pairs, segmentEnd) + start - anchor;
        const auto roundedStart = Arithmetic::nearestEven(pieceStart);
        const auto roundedEnd = Arithmetic::nearestEven(pieceEnd);
        if (!(next > current) || !(segmentEnd > current) || !std::isfinite(pieceStart) ||
            !std::isfinite(pieceEnd) || !(pieceEnd > pieceStart) || !roundedStart || !roundedEnd ||
            !(*roundedStart < *roundedEnd))
            return std::nullopt;
        const auto pieceSourceIn = Arithmetic::nearestEven(current - passStart);
        if (!pieceSourceIn || pieces.size() >= static_cast<std::size_t>(kMaxFileLoopPieces))
            return std::nullopt;

        QVXNestedClip piece = clip;
        piece.start = *roundedStart;
        piece.end = *roundedEnd;
        piece.exactStartSamples = pieceStart;
        piece.exactEndSamples = pieceEnd;
        piece.sourceIn = *pieceSourceIn;
        piece.exactSourceInSamples = current - passStart;
        piece.exactSourceDurationSamples = segmentEnd - current;
        piece.playRate = (segmentEnd - current) / (pieceEnd - pieceStart);
        piece.loop = false;
        if (!firstPass)
            piece.tickPosition.reset();

        if (envelope) {
            try {
                std::vector<QVXExactGainBreakpoint> window =
                    gainBreakpointsInWindow(*envelope, current, segmentEnd);
                for (QVXExactGainBreakpoint& point : window)
                    point.pos -= passStart;
                setExactGainBreakpoints(piece, window);
            } catch (const QVXError&) {
                return std::nullopt;
            }
        }

        piece.fades.clear();
        for (const QVXFade& fade : clip.fades) {
            if (fade.direction == "fade_in" ? firstPass : lastPass)
                piece.fades.push_back(fade);
        }

        QVXSourceTimeCurve curve;
        const auto head = curvePoint(passStart, curvePosition(pairs, passStart), passStart);
        if (!head)
            return std::nullopt;
        curve.points.push_back(*head);
        while (cursor < pairs.size() && pairs[cursor].x <= passStart)
            ++cursor;
        while (cursor < pairs.size() && pairs[cursor].x < next) {
            const auto inner = curvePoint(pairs[cursor].x, pairs[cursor].y, passStart);
            if (!inner)
                return std::nullopt;
            curve.points.push_back(*inner);
            ++cursor;
        }
        const auto tail = curvePoint(next, curvePosition(pairs, next), passStart);
        if (!tail)
            return std::nullopt;
        curve.points.push_back(*tail);
        piece.sourceTimeCurve = std::move(curve);

        pieces.push_back(std::move(piece));
        if (!(*sourceEnd > next))
            return pieces;
        current = next;
    }
}

}  // namespace mavrelund
