#include "core/model/QVXFade.hpp"

#include <utility>

namespace mavrelund {

QVXFade::QVXFade(std::int64_t sourceIndex, std::string direction, std::int64_t start,
                 std::int64_t duration, std::optional<std::string> curveSlope, double shape,
                 double curvature, bool curvatureIsKnown, std::optional<double> rppFamily,
                 std::optional<QVXCurveSlot> nativeCurveSlot,
                 std::optional<QVXTransitionSourceCurves> sourceTransitionCurves,
                 std::optional<double> crossfadeMid,
                 std::optional<QVXCrossfadeCurves> crossfadeCurves,
                 std::optional<std::uint64_t> steinbergCrossfadeFlags,
                 std::optional<double> exactDurationSamples,
                 std::optional<std::int64_t> crossfadeForm, std::optional<std::string> presetType,
                 std::optional<std::string> region)
    : sourceIndex(sourceIndex),
      direction(std::move(direction)),
      start(start),
      duration(duration),
      curveSlope(std::move(curveSlope)),
      shape(shape),
      curvature(curvature),
      curvatureIsKnown(curvatureIsKnown),
      rppFamily(rppFamily),
      sourceTransitionCurves(std::move(sourceTransitionCurves)),
      nativeCurveSlot(nativeCurveSlot),
      crossfadeMid(crossfadeMid),
      crossfadeCurves(std::move(crossfadeCurves)),
      exactDurationSamples(exactDurationSamples),
      steinbergCrossfadeFlags(steinbergCrossfadeFlags),
      crossfadeForm(crossfadeForm),
      presetType(std::move(presetType)),
      region(std::move(region)) {}

std::optional<std::uint64_t> QVXFade::parseCrossfadeFlags(std::string_view text) {
    if (text.size() != 16)
        return std::nullopt;
    std::uint64_t flags = 0;
    for (const char digit : text) {
        std::uint64_t nibble = 0;
        if (digit >= '0' && digit <= '9') {
            nibble = static_cast<std::uint64_t>(digit - '0');
        } else if (digit >= 'a' && digit <= 'f') {
            nibble = static_cast<std::uint64_t>(digit - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Sixteen digits shift exactly 64 bits in: nothing is lost.
        flags = (flags << 4) | nibble;
    }
    return flags;
}

QVXFade::QVXFade() = default;
QVXFade::QVXFade(const QVXFade&) = default;
QVXFade::QVXFade(QVXFade&&) noexcept = default;
QVXFade& QVXFade::operator=(const QVXFade&) = default;
QVXFade& QVXFade::operator=(QVXFade&&) noexcept = default;
QVXFade::~QVXFade() = default;

}  // namespace mavrelund
