#include "core/model/QVXNestedClip.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The unit in the last place of a finite value: 2^(E - 1075) for a biased exponent E, and
// the smallest subnormal for zero and the subnormals.
double unitInLastPlace(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent = static_cast<int>((bits >> 52U) & 0x7FFU);
    if (exponent == 0)
        return std::numeric_limits<double>::denorm_min();
    return std::ldexp(1.0, exponent - 1075);
}

}  // namespace

std::string QVXNestedClip::identityKey(std::string_view prefix) const {
    std::string key(prefix);
    key += ':';
    if (sourceEventID) {
        key += *sourceEventID;
        return key;
    }
    if (sourcePoolID)
        key += *sourcePoolID;
    else if (sourceFile)
        key += *sourceFile;
    else if (name)
        key += *name;
    else
        key += "Audio clip";
    for (const std::int64_t number : {start, end, sourceIn}) {
        key += ':';
        key += std::to_string(number);
    }
    return key;
}

std::int64_t QVXNestedClip::sourceChannelOffset() const {
    return chanSourceStart.value_or(0);
}

void QVXNestedClip::setSourceChannelOffset(std::int64_t offset) {
    if (offset == 0 && !chanSourceCount)
        chanSourceStart.reset();
    else
        chanSourceStart = offset;
}

std::int64_t QVXNestedClip::sourceChannelCount() const {
    return chanSourceCount.value_or(0);
}

void QVXNestedClip::setSourceChannelCount(std::int64_t count) {
    if (count == 0)
        chanSourceCount.reset();
    else
        chanSourceCount = count;
}

std::optional<std::int64_t> QVXNestedClip::sourceChannelNumber() const {
    if (!chanSourceStart || *chanSourceStart == kMax)
        return std::nullopt;
    return *chanSourceStart + 1;
}

bool QVXNestedClip::setSourceChannelNumber(std::optional<std::int64_t> number) {
    if (!number) {
        chanSourceStart.reset();
        return true;
    }
    if (*number == kMin)
        return false;
    chanSourceStart = *number - 1;
    return true;
}

double QVXNestedClip::effectivePitchSemis() const {
    if (!pitchState || pitchState->active)
        return pitchSemis;
    return 0.0;
}

bool sameExactPosition(std::int64_t p, std::optional<double> pExact, std::int64_t q,
                       std::optional<double> qExact) {
    if (p == q)
        return true;
    if (p == kMax || q != p + 1)
        return false;
    if (!pExact || !qExact || !std::isfinite(*pExact) || !std::isfinite(*qExact))
        return false;
    const double unit = std::max(unitInLastPlace(*pExact), unitInLastPlace(*qExact));
    return std::fabs(*pExact - *qExact) <= unit;
}

std::vector<QVXNestedClip> clipsAt(const std::vector<std::int64_t>& indices,
                                   const std::vector<QVXNestedClip>& clips) {
    std::vector<QVXNestedClip> picked;
    picked.reserve(indices.size());
    for (const std::int64_t index : indices) {
        if (index < 0 || static_cast<std::uint64_t>(index) >= clips.size())
            throw std::out_of_range("clip index " + std::to_string(index) + " outside " +
                                    std::to_string(clips.size()) + " clips");
        picked.push_back(clips[static_cast<std::size_t>(index)]);
    }
    return picked;
}

QVXNestedClip::QVXNestedClip() = default;
QVXNestedClip::QVXNestedClip(const QVXNestedClip&) = default;
QVXNestedClip::QVXNestedClip(QVXNestedClip&&) noexcept = default;
QVXNestedClip& QVXNestedClip::operator=(const QVXNestedClip&) = default;
QVXNestedClip& QVXNestedClip::operator=(QVXNestedClip&&) noexcept = default;
QVXNestedClip::~QVXNestedClip() = default;

}  // namespace mavrelund
