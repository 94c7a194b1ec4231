#include "core/model/QVXFrameRate.hpp"

#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace mavrelund {
namespace {

using RateNames = std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>>;

const RateNames& rateNames() {
    static const RateNames names = {
        {"23.976", {24000, 1001}},
        {"24", {24, 1}},
        {"24.975", {25000, 1001}},
        {"25", {25, 1}},
        {"29.97", {30000, 1001}},
        {"30", {30, 1}},
        {"47.952", {48000, 1001}},
        {"48", {48, 1}},
        {"50", {50, 1}},
        {"59.94", {60000, 1001}},
        {"60", {60, 1}},
        {"100", {100, 1}},
        {"119.88", {120000, 1001}},
        {"120", {120, 1}},
    };
    return names;
}

std::optional<QVXFrameRate> named(std::string_view name, bool drop) {
    const auto found = rateNames().find(name);
    if (found == rateNames().end())
        return std::nullopt;
    return QVXFrameRate{found->second.first, found->second.second, drop};
}

std::string decimal(__int128 value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        const int digit = static_cast<int>(value % 10);
        digits.push_back(static_cast<char>('0' + (negative ? -digit : digit)));
        value /= 10;
    }
    if (negative)
        digits.push_back('-');
    return std::string(digits.rbegin(), digits.rend());
}

// 2^63, the first double beyond the int64 range.
constexpr double integerLimit = 9223372036854775808.0;

}  // namespace

std::string QVXFrameRate::rateText() const {
    if (den == 1001) {
        switch (num) {
            case 24000:
                return "23.976";
            case 30000:
                return "29.97";
            case 48000:
                return "47.952";
            case 60000:
                return "59.94";
            case 120000:
                return "119.88";
            default: {
                char buffer[64];
                const auto written =
                    std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(num) / 1001.0,
                                  std::chars_format::fixed, 3);
                return std::string(buffer, written.ptr);
            }
        }
    }
    if (den == 0)
        return decimal(num) + "/0";
    // In 128 bits the one quotient that leaves the 64-bit range (the smallest integer over
    // -1) needs no special case.
    return decimal(static_cast<__int128>(num) / den);
}

std::string QVXFrameRate::code() const {
    return drop ? rateText() + "drop" : rateText();
}

std::string QVXFrameRate::label() const {
    return rateText() + (drop ? " fps drop" : " fps");
}

std::optional<QVXFrameRate> QVXFrameRate::fromCode(std::string_view text) {
    constexpr std::string_view dropSuffix = "drop";
    const bool drop = text.ends_with(dropSuffix);
    if (drop)
        text.remove_suffix(dropSuffix.size());
    return named(text, drop);
}

std::optional<QVXFrameRate> QVXFrameRate::fromLabel(std::string_view text) {
    constexpr std::string_view dropSuffix = " drop";
    constexpr std::string_view fpsSuffix = " fps";
    const bool drop = text.ends_with(dropSuffix);
    if (drop)
        text.remove_suffix(dropSuffix.size());
    if (!text.ends_with(fpsSuffix))
        return std::nullopt;
    text.remove_suffix(fpsSuffix.size());
    return named(text, drop);
}

double QVXFrameRate::framesPerSecond() const {
    if (den == 0)
        return 0;
    return static_cast<double>(num) / static_cast<double>(den);
}

double QVXFrameRate::nominalRate() const {
    return std::max(1.0, std::round(framesPerSecond()));
}

std::int64_t QVXFrameRate::timecodeBase() const {
    const double nominal = nominalRate();
    std::int64_t base = nominal < integerLimit ? static_cast<std::int64_t>(nominal)
                                               : std::numeric_limits<std::int64_t>::max();
    while (base >= 31 && base % 2 == 0)
        base /= 2;
    return base;
}

std::int64_t QVXFrameRate::baseMultiplier() const {
    const double nominal = nominalRate();
    const std::int64_t whole = nominal < integerLimit ? static_cast<std::int64_t>(nominal)
                                                      : std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(1, whole / timecodeBase());
}

std::optional<QVXFrameRate::FrameCounts> QVXFrameRate::frameCounts(double timecodeSeconds) const {
    const double ticks = std::round(nominalRate() * timecodeSeconds);
    if (!(ticks > -integerLimit && ticks < integerLimit))
        return std::nullopt;
    const std::int64_t multiplier = baseMultiplier();
    std::int64_t frames = static_cast<std::int64_t>(ticks) / multiplier;
    if (drop && timecodeBase() == 30) {
        // Two frame numbers dropped each minute but every tenth: 18 per 18000 frames.
        frames = frames - 18 * (frames / 18000) - 2 * ((frames % 18000) / 1800);
    }
    const std::optional<std::int64_t> nominalFrames = checkedMul(frames, multiplier);
    if (!nominalFrames)
        return std::nullopt;
    return FrameCounts{frames, *nominalFrames};
}

double QVXFrameRate::timecodeSeconds(std::int64_t frames) const {
    // Wide enough that adding the dropped numbers back cannot overflow.
    __int128 numbered = frames;
    if (drop && timecodeBase() == 30) {
        const __int128 blocks = numbered / 17982;
        const __int128 rest = numbered % 17982;
        numbered += 18 * blocks;
        if (rest >= 2)
            numbered += 2 * ((rest - 2) / 1798);
    }
    return static_cast<double>(numbered) / static_cast<double>(timecodeBase());
}

}  // namespace mavrelund
