#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {

// A timecode frame rate: num / den frames per second with a drop-frame flag. Rates are equal
// only when all three fields are (24/1 differs from 24000/1000).
//
// Text forms: the compact `code` ("29.97drop", "25") and the display `label` ("29.97 fps
// drop", "25 fps"); both parse back only for the fourteen known rate names. The derived
// quantities never fail: a rate with a zero denominator (which no producer makes) counts as
// 0 frames per second and a negative rate as its value, so the nominal rate of either is the
// floor of 1.
struct QVXFrameRate {
    // The two frame counts of a timecode position.
    struct FrameCounts {
        // At the timecode base (24, 25 or 30 for the common rates).
        std::int64_t atTimecodeBase = 0;
        // The same count at the nominal rate: times the base multiplier.
        std::int64_t atNominalRate = 0;

        bool operator==(const FrameCounts&) const = default;
    };

    std::int64_t num = 0;
    // 1 for whole rates, 1001 for the NTSC family.
    std::int64_t den = 0;
    bool drop = false;

    // The rate name: the known name of an NTSC-family rate, num / 1001 to three decimals for
    // another rate over 1001, else num / den in integer division ("num/0" for a zero
    // denominator, which names no rate).
    std::string rateText() const;
    // `rateText`, then "drop" without a space when `drop` is set.
    std::string code() const;
    // `rateText`, " fps", then " drop" when `drop` is set.
    std::string label() const;
    // The inverses of `code` and `label`; none for any text that is not exactly a known rate
    // name in that form.
    static std::optional<QVXFrameRate> fromCode(std::string_view text);
    static std::optional<QVXFrameRate> fromLabel(std::string_view text);

    // num / den; 0 when `den` is 0.
    double framesPerSecond() const;
    // Frames per second rounded half away from zero, never below 1.
    double nominalRate() const;
    // The nominal rate halved while it is at least 31 and even: 60 gives 30, 100 gives 25.
    std::int64_t timecodeBase() const;
    // Nominal rate divided by the timecode base, never below 1.
    std::int64_t baseMultiplier() const;

    // The frame counts of a timecode position given in seconds; drop-frame numbers are left
    // out at a timecode base of 30. None when the seconds are not finite or the count leaves
    // the 64-bit range.
    std::optional<FrameCounts> frameCounts(double timecodeSeconds) const;
    // The timecode position in seconds of a frame count at the timecode base.
    double timecodeSeconds(std::int64_t frames) const;

    bool operator==(const QVXFrameRate&) const = default;
};
MAVRELUND_FIELDS(QVXFrameRate::FrameCounts, atTimecodeBase, atNominalRate)
MAVRELUND_FIELDS(QVXFrameRate, num, den, drop)

}  // namespace mavrelund
