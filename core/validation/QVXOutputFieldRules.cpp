#include "core/routing/QVXFlatPanCurveProjection.hpp"
#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"

#include "platform/CheckedArithmetic.hpp"
#include "platform/text/TextKey.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace mavrelund::QVXModelValidation {

using detail::isFinite;

namespace {

bool isValidPool(const QVXMainOutputPool& pool) {
    if (pool.channels <= 0)
        return false;
    if (!pool.roles.empty() && static_cast<std::uint64_t>(pool.channels) != pool.roles.size())
        return false;
    std::unordered_set<TextKey> seen;
    for (const auto& role : pool.roles) {
        if (!role)
            continue;
        if (role->empty() || !seen.insert(TextKey(*role)).second)
            return false;
    }
    return true;
}

bool isValidChannelCopy(const QVXTrack& track) {
    const QVXMainChannelCopy& copy = *track.mainChannelCopy;
    if (!track.mainOutputPool || copy.sourceStart < 0 || copy.sourceWidth < 0)
        return false;
    const std::optional<std::int64_t> end = checkedAdd(copy.sourceStart, copy.sourceWidth);
    if (!end || *end > track.mainOutputPool->channels)
        return false;
    if (copy.destinationChannels) {
        const auto& destinations = *copy.destinationChannels;
        if (destinations.size() != static_cast<std::uint64_t>(copy.sourceWidth))
            return false;
        std::unordered_set<std::int64_t> seen;
        for (const std::int64_t channel : destinations) {
            if (channel < 0 || !seen.insert(channel).second)
                return false;
        }
    }
    for (const QVXOutputEdge& edge : track.outputEdges) {
        if (edge.isMain)
            return false;
    }
    return true;
}

bool isEvenWidth(std::int64_t width) {
    return width >= 2 && width <= 2046 && width % 2 == 0;
}

bool isValidEdge(const QVXOutputEdge& edge) {
    const bool sourceWidthValid = (edge.sourceWidth == 0 && edge.sourceStart == 0) ||
                                  edge.sourceWidth == 1 || isEvenWidth(edge.sourceWidth);
    // Negative zero passes the gain test: it compares equal to zero.
    return !edge.bus.empty() && (!edge.busId || *edge.busId > 0) && isFinite(edge.gain) &&
           edge.gain >= 0.0 && isFinite(edge.pan) && edge.pan >= -1.0 && edge.pan <= 1.0 &&
           edge.sourceStart >= 0 && edge.sourceStart <= 1023 && edge.destinationStart >= 0 &&
           edge.destinationStart <= 1023 &&
           (edge.destinationWidth == 1 || isEvenWidth(edge.destinationWidth)) && sourceWidthValid &&
           (!edge.preFX || edge.preFader);
}

bool hasKnots(const std::optional<std::vector<QVXFlatPanCurvePoint>>& lane) {
    return lane && !lane->empty();
}

bool overflows(const std::optional<std::vector<QVXFlatPanCurvePoint>>& lane) {
    if (!lane)
        return false;
    for (const QVXFlatPanCurvePoint& knot : *lane) {
        if (std::isnan(knot.value) || std::fabs(knot.value) > 100.0)
            return true;
    }
    return false;
}

// Rounded half away from zero, as the native knot format stores them.
bool isNativeIntegerKnot(const QVXFlatPanCurvePoint& knot) {
    return knot.value == std::round(knot.value) && knot.value >= -32768.0 &&
           knot.value <= 32767.0 && knot.shape == 0;
}

void validateKnotLane(const std::optional<std::vector<QVXFlatPanCurvePoint>>& lane,
                      std::string_view name, QVXFlatPanSourceState::Law law,
                      const std::string& path) {
    if (!lane)
        return;
    const std::string lanePath = memberPath(path, name);
    for (std::size_t i = 0; i < lane->size(); ++i) {
        const QVXFlatPanCurvePoint& knot = (*lane)[i];
        if (knot.position < 0 || !isFinite(knot.value))
            failInvalid(elementPath(lanePath, i),
                        "requires finite source values and nonnegative sample positions");
        if (law == QVXFlatPanSourceState::Law::ptKnotClamp && !isNativeIntegerKnot(knot))
            failInvalid(elementPath(lanePath, i), "requires signed native PT integer knots");
    }
    if (law != QVXFlatPanSourceState::Law::saturateRaw)
        return;
    try {
        QVXFlatPanCurveProjection::clamp(*lane, -100, 100);
    } catch (const QVXFlatPanCurveProjection::SourceError&) {
        failInvalid(lanePath, "requires ordered finite source knots");
    }
}

}  // namespace

void validateOutputConnections(const QVXTrack& track, const std::string& path) {
    if (track.mainOutputPool && !isValidPool(*track.mainOutputPool))
        failInvalid(path + ".mainOutputPool",
                    "requires positive capacity and one unique known role or null per slot");
    if (track.mainChannelCopy && !isValidChannelCopy(track))
        failInvalid(path + ".mainChannelCopy",
                    "requires a bounded storage span and a single logical-main authority");
    std::size_t mainEdges = 0;
    for (const QVXOutputEdge& edge : track.outputEdges)
        mainEdges += edge.isMain ? 1 : 0;
    if (mainEdges > 1)
        failInvalid(path + ".outputEdges", "at most one output connection may be main");
    for (std::size_t i = 0; i < track.outputEdges.size(); ++i) {
        if (!isValidEdge(track.outputEdges[i]))
            failInvalid(elementPath(path + ".outputEdges", i),
                        "invalid output connection state or channel range");
    }
}

void validateFlatPanSourceState(const std::optional<QVXFlatPanSourceState>& state,
                                const std::string& path) {
    if (!state)
        return;
    using Law = QVXFlatPanSourceState::Law;
    if (!hasKnots(state->left) && !hasKnots(state->right) && !hasKnots(state->balance))
        failInvalid(path, "requires at least one source knot");
    if (state->balance && (state->law != Law::saturateRaw || state->left || state->right))
        failInvalid(path, "balance source is exclusive to raw saturation");
    if (!overflows(state->left) && !overflows(state->right) && !overflows(state->balance))
        failInvalid(path, "requires an overflowing source knot");
    validateKnotLane(state->left, "left", state->law, path);
    validateKnotLane(state->right, "right", state->law, path);
    validateKnotLane(state->balance, "balance", state->law, path);
}

}  // namespace mavrelund::QVXModelValidation
