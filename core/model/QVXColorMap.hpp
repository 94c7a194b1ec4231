#pragma once

#include "core/model/QVXColor.hpp"
#include "core/model/QVXTrackKind.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mavrelund {

// Colours between the session model, the 72-colour Pro Tools palette and REAPER colour
// integers, and the default colours of tracks by kind.
namespace QVXColorMap {

// The Pro Tools colour reference (palette index, row byte) that stands for no colour.
inline constexpr std::uint8_t noColorIndex = 254;
inline constexpr std::uint8_t noColorRow = 255;

// Palette indices run from 24 to 95; slot 0 of the palette is index 24.
inline constexpr std::int64_t firstPaletteIndex = 24;
inline constexpr std::size_t paletteSize = 72;

// Hue in 0 ..< 1, saturation and value in 0 ... 1.
struct HSV {
    double hue = 0;
    double saturation = 0;
    double value = 0;

    bool operator==(const HSV&) const = default;
};

// The palette in slot order: 24 columns of bright (slots 0-23), middle (24-47) and dark
// (48-71) entries.
const std::array<QVXColor, paletteSize>& palette();

// The palette slot (0-71) a Pro Tools colour reference names; none for the no-colour
// reference. Indices below 24 count from slot 0; the row byte moves the slot by 40 per row.
std::optional<std::int64_t> paletteSlot(std::uint8_t index, std::uint8_t row);
std::optional<QVXColor> paletteColor(std::uint8_t index, std::uint8_t row);

// The palette index (24-95) of the entry closest in plain RGB distance; the first wins ties.
std::int64_t nearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The palette index (24-95) a colour snaps to: chromatic colours by hue column and
// brightness row, greyish and dark ones by a weighted RGB distance.
std::int64_t matchPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b);
HSV hsv(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A REAPER colour integer: none when its low 24 bits are 0. With the channel order "R" red
// is the lowest byte; otherwise red is bits 16-23. Bits above 23 are ignored.
std::optional<QVXColor> colorFromNative(std::int64_t value,
                                        std::optional<std::string_view> order = std::nullopt);
// A packed integer with red in the lowest byte; none when its low 24 bits are 0.
std::optional<QVXColor> colorFromPacked(std::int64_t value);

// The colour a track of `kind` gets when the source gives none; routing folders always get
// the folder colour. None for sampler tracks and unknown kinds.
std::optional<QVXColor> defaultColor(const QVXTrackKind& kind, bool isRoutingFolder);
QVXColor fallbackColor();

}  // namespace QVXColorMap

}  // namespace mavrelund
