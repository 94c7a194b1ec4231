#include "core/model/QVXColorMap.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mavrelund::QVXColorMap {
namespace {

constexpr std::size_t columns = 24;

// Rows of the table by column: bright, middle, dark.
constexpr std::array<std::array<QVXColor, 3>, columns> paletteColumns = {{
    {{{0, 72, 243}, {0, 43, 147}, {4, 24, 81}}},
    {{{0, 72, 243}, {0, 43, 147}, {4, 24, 81}}},
    {{{54, 71, 243}, {35, 43, 147}, {24, 24, 81}}},
    {{{116, 70, 243}, {69, 43, 147}, {40, 24, 81}}},
    {{{181, 68, 243}, {103, 42, 148}, {55, 23, 81}}},
    {{{184, 48, 178}, {114, 33, 121}, {66, 20, 73}}},
    {{{186, 28, 120}, {114, 23, 88}, {64, 15, 55}}},
    {{{187, 1, 71}, {114, 10, 59}, {64, 7, 41}}},
    {{{187, 0, 13}, {115, 0, 11}, {65, 0, 11}}},
    {{{188, 0, 13}, {115, 0, 12}, {65, 6, 11}}},
    {{{188, 64, 21}, {115, 38, 16}, {65, 23, 13}}},
    {{{188, 119, 35}, {115, 67, 22}, {64, 36, 16}}},
    {{{188, 183, 50}, {128, 113, 32}, {78, 65, 23}}},
    {{{126, 185, 50}, {91, 114, 32}, {58, 63, 21}}},
    {{{71, 187, 50}, {61, 114, 32}, {44, 63, 21}}},
    {{{19, 187, 50}, {34, 114, 32}, {30, 63, 21}}},
    {{{0, 187, 49}, {4, 114, 32}, {16, 64, 20}}},
    {{{0, 189, 86}, {0, 115, 52}, {6, 64, 31}}},
    {{{0, 188, 129}, {0, 115, 74}, {4, 64, 41}}},
    {{{0, 190, 185}, {0, 129, 115}, {0, 78, 67}}},
    {{{0, 191, 248}, {0, 133, 152}, {0, 80, 84}}},
    {{{0, 132, 245}, {0, 99, 150}, {0, 64, 83}}},
    {{{0, 86, 243}, {0, 70, 148}, {0, 49, 82}}},
    {{{0, 72, 243}, {0, 47, 148}, {0, 36, 82}}},
}};

constexpr std::array<QVXColor, paletteSize> makePalette() {
    std::array<QVXColor, paletteSize> entries{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < columns; ++column)
            entries[row * columns + column] = paletteColumns[column][row];
    }
    return entries;
}

constexpr std::array<QVXColor, paletteSize> paletteEntries = makePalette();

int maxOf(const QVXColor& c) {
    return std::max({int{c.r}, int{c.g}, int{c.b}});
}

// The first slot whose entry minimises `distance`.
template <class Distance>
std::int64_t closestSlot(Distance distance) {
    std::size_t best = 0;
    std::int64_t bestDistance = distance(paletteEntries[0]);
    for (std::size_t slot = 1; slot < paletteSize; ++slot) {
        const std::int64_t d = distance(paletteEntries[slot]);
        if (d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return static_cast<std::int64_t>(best);
}

std::int64_t square(int difference) {
    return std::int64_t{difference} * difference;
}

}  // namespace

const std::array<QVXColor, paletteSize>& palette() {
    return paletteEntries;
}

std::optional<std::int64_t> paletteSlot(std::uint8_t index, std::uint8_t row) {
    if (index == noColorIndex && row == noColorRow)
        return std::nullopt;
    const int i = index < firstPaletteIndex ? index : index - firstPaletteIndex;
    return (i + 40 * int{row}) % static_cast<int>(paletteSize);
}

std::optional<QVXColor> paletteColor(std::uint8_t index, std::uint8_t row) {
    const std::optional<std::int64_t> slot = paletteSlot(index, row);
    if (!slot)
        return std::nullopt;
    return paletteEntries[static_cast<std::size_t>(*slot)];
}

std::int64_t nearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return firstPaletteIndex + closestSlot([&](const QVXColor& entry) {
               return square(r - entry.r) + square(g - entry.g) + square(b - entry.b);
           });
}

HSV hsv(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int maximum = std::max({int{r}, int{g}, int{b}});
    const int minimum = std::min({int{r}, int{g}, int{b}});
    const double delta = maximum - minimum;
    HSV result;
    result.value = maximum / 255.0;
    result.saturation = maximum == 0 ? 0.0 : delta / maximum;
    if (delta == 0)
        return result;
    double hue = 0;
    if (r == maximum) {
        hue = std::fmod((int{g} - int{b}) / delta, 6.0);
    } else if (g == maximum) {
        hue = (int{b} - int{r}) / delta + 2;
    } else {
        hue = (int{r} - int{g}) / delta + 4;
    }
    hue /= 6;
    if (hue < 0)
        hue += 1;
    result.hue = hue;
    return result;
}

std::int64_t matchPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const HSV colour = hsv(r, g, b);
    if (colour.saturation > 0.25 && colour.value > 0.15) {
        std::size_t column = 0;
        std::optional<double> bestDistance;
        for (std::size_t h = 0; h < columns; ++h) {
            const QVXColor& entry = paletteEntries[h];
            const HSV own = hsv(entry.r, entry.g, entry.b);
            if (maxOf(entry) == 0 || own.saturation <= 0.2)
                continue;
            double distance = std::fabs(colour.hue - own.hue);
            distance = std::min(distance, 1 - distance);
            if (!bestDistance || distance < *bestDistance) {
                column = h;
                bestDistance = distance;
            }
        }
        const auto brightnessGap = [&](std::size_t row) {
            return std::fabs(colour.value - maxOf(paletteEntries[row * columns + column]) / 255.0);
        };
        const double d1 = brightnessGap(0);
        const double d2 = brightnessGap(1);
        const double d3 = brightnessGap(2);
        const auto h = static_cast<std::int64_t>(column);
        if (d3 < std::min(d1, d2))
            return 72 + h;
        if (d2 < d1)
            return 48 + h;
        return 24 + h;
    }
    return firstPaletteIndex + closestSlot([&](const QVXColor& entry) {
               return 2 * square(r - entry.r) + 4 * square(g - entry.g) + 3 * square(b - entry.b);
           });
}

std::optional<QVXColor> colorFromNative(std::int64_t value, std::optional<std::string_view> order) {
    const auto bits = static_cast<std::uint64_t>(value);
    if ((bits & 0xFFFFFFu) == 0)
        return std::nullopt;
    const auto low = static_cast<std::uint8_t>(bits & 0xFF);
    const auto middle = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
    const auto high = static_cast<std::uint8_t>((bits >> 16) & 0xFF);
    if (order && *order == "R")
        return QVXColor{low, middle, high};
    return QVXColor{high, middle, low};
}

std::optional<QVXColor> colorFromPacked(std::int64_t value) {
    return colorFromNative(value, "R");
}

std::optional<QVXColor> defaultColor(const QVXTrackKind& kind, bool isRoutingFolder) {
    constexpr QVXColor folder{0, 99, 150};
    if (isRoutingFolder)
        return folder;
    using Case = QVXTrackKind::Case;
    switch (kind.kindCase()) {
        case Case::routingFolder:
        case Case::basicFolder:
            return folder;
        case Case::audio:
            return QVXColor{0, 49, 82};
        case Case::aux:
            return QVXColor{44, 64, 22};
        case Case::master:
            return QVXColor{65, 0, 13};
        case Case::vca:
            return QVXColor{0, 36, 82};
        case Case::midi:
            return QVXColor{40, 24, 81};
        case Case::instrument:
            return QVXColor{115, 68, 23};
        case Case::video:
            return QVXColor{0, 79, 67};
        case Case::sampler:
        case Case::unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

QVXColor fallbackColor() {
    return QVXColor{24, 24, 24};
}

}  // namespace mavrelund::QVXColorMap
