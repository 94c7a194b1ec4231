#include "core/model/QVXColorMap.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mavrelund {
namespace {

using Color = std::optional<QVXColor>;

TEST(QVXColorMap, PaletteColorOfReferences) {
    struct Case {
        const char* name;
        std::uint8_t index;
        std::uint8_t row;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"index names its own entry with row 0", 30, 0, QVXColor{186, 28, 120}},
        {"indices below 24 count from slot 0", 6, 0, QVXColor{186, 28, 120}},
        {"row 1 moves the slot by 40", 30, 1, QVXColor{0, 70, 148}},
        {"first entry", 24, 0, QVXColor{0, 72, 243}},
        {"last entry", 95, 0, QVXColor{0, 36, 82}},
        {"slots wrap around the palette", 95, 1, QVXColor{34, 114, 32}},
        {"largest index and row", 255, 254, QVXColor{0, 72, 243}},
        {"index 23 is the last bright column", 23, 0, QVXColor{0, 72, 243}},
        {"the no-colour reference", 254, 255, std::nullopt},
        {"index 254 with another row is a colour", 254, 0, QVXColor{71, 187, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXColorMap::paletteColor(c.index, c.row), c.expected);
    }
    EXPECT_EQ(QVXColorMap::paletteSlot(95, 1), 39);
    EXPECT_EQ(QVXColorMap::paletteSlot(255, 254), 23);
    EXPECT_EQ(QVXColorMap::paletteSlot(254, 255), std::nullopt);
}

TEST(QVXColorMap, PaletteEntriesCheckedAgainstTheirIndices) {
    const auto& palette = QVXColorMap::palette();
    EXPECT_EQ(palette[0], (QVXColor{0, 72, 243}));   // 24, bright column 0
    EXPECT_EQ(palette[24], (QVXColor{0, 43, 147}));  // 48, middle column 0
    EXPECT_EQ(palette[48], (QVXColor{4, 24, 81}));   // 72, dark column 0
    EXPECT_EQ(palette[12], (QVXColor{188, 183, 50}));
    EXPECT_EQ(palette[36], (QVXColor{128, 113, 32}));
    EXPECT_EQ(palette[60], (QVXColor{78, 65, 23}));
    EXPECT_EQ(palette[71], (QVXColor{0, 36, 82}));
}

TEST(QVXColorMap, MatchAndNearestPaletteIndex) {
    struct Case {
        const char* name;
        QVXColor colour;
        std::int64_t match;
        std::int64_t nearest;
    };
    // Expected indices were computed from the palette table independently of this code.
    const std::vector<Case> cases = {
        {"equal columns 0, 1 and 23: the first wins", {0, 72, 243}, 24, 24},
        {"an exact dark entry matches by hue column, not by distance", {64, 15, 55}, 77, 78},
        {"a middle chromatic colour takes the middle row", {115, 38, 16}, 58, 58},
        {"pure red", {255, 0, 0}, 33, 33},
        {"red hue across the wrap", {255, 0, 10}, 33, 33},
        {"dimmer red: hue column against nearest entry", {200, 40, 40}, 33, 34},
        {"cyan: hue column against nearest entry", {0, 255, 255}, 43, 44},
        {"yellow", {255, 255, 0}, 36, 36},
        // Saturation 0: matched by weighted distance, not by hue.
        {"mid grey by weighted distance", {128, 128, 128}, 60, 52},
        {"black", {0, 0, 0}, 80, 80},
        // Value 0.14 is not above 0.15: a dark colour goes by weighted distance.
        {"dark saturated blue", {0, 0, 36}, 72, 72},
        {"a dim blue takes the dark row", {30, 30, 90}, 74, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXColorMap::matchPaletteIndex(c.colour.r, c.colour.g, c.colour.b), c.match);
        EXPECT_EQ(QVXColorMap::nearestPaletteIndex(c.colour.r, c.colour.g, c.colour.b), c.nearest);
    }
}

TEST(QVXColorMap, HSV) {
    struct Case {
        const char* name;
        QVXColor colour;
        QVXColorMap::HSV expected;
    };
    const std::vector<Case> cases = {
        {"black", {0, 0, 0}, {0, 0, 0}},
        {"grey", {51, 51, 51}, {0, 0, 0.2}},
        {"red", {255, 0, 0}, {0, 1, 1}},
        {"green", {0, 255, 0}, {1.0 / 3, 1, 1}},
        {"blue", {0, 0, 255}, {2.0 / 3, 1, 1}},
        {"negative red hue wraps", {255, 0, 51}, {1 - 0.2 / 6, 1, 1}},
        {"half saturation", {255, 128, 128}, {0, 127.0 / 255, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXColorMap::HSV hsv = QVXColorMap::hsv(c.colour.r, c.colour.g, c.colour.b);
        EXPECT_NEAR(hsv.hue, c.expected.hue, 1e-12);
        EXPECT_NEAR(hsv.saturation, c.expected.saturation, 1e-12);
        EXPECT_NEAR(hsv.value, c.expected.value, 1e-12);
        EXPECT_GE(hsv.hue, 0);
        EXPECT_LT(hsv.hue, 1);
    }
}

TEST(QVXColorMap, ColorIntegers) {
    struct Case {
        const char* name;
        std::int64_t value;
        std::optional<std::string_view> order;
        Color native;
        Color packed;
    };
    const std::vector<Case> cases = {
        {"zero", 0, std::nullopt, std::nullopt, std::nullopt},
        {"only bit 24", std::int64_t{1} << 24, std::nullopt, std::nullopt, std::nullopt},
        {"255 without order", 255, std::nullopt, QVXColor{0, 0, 255}, QVXColor{255, 0, 0}},
        {"255 with R", 255, "R", QVXColor{255, 0, 0}, QVXColor{255, 0, 0}},
        {"other order texts read like none", 0x123456, "r", QVXColor{0x12, 0x34, 0x56},
         QVXColor{0x56, 0x34, 0x12}},
        {"high bits ignored", 0x01000000 | 0x00FF8000, std::nullopt, QVXColor{0xFF, 0x80, 0},
         QVXColor{0, 0x80, 0xFF}},
        {"negative value", -1, std::nullopt, QVXColor{255, 255, 255}, QVXColor{255, 255, 255}},
        {"negative with zero low bits", -(std::int64_t{1} << 24), std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXColorMap::colorFromNative(c.value, c.order), c.native);
        EXPECT_EQ(QVXColorMap::colorFromPacked(c.value), c.packed);
    }
}

TEST(QVXColorMap, DefaultColors) {
    using Case = QVXTrackKind::Case;
    struct Row {
        const char* name;
        QVXTrackKind kind;
        bool isRoutingFolder;
        Color expected;
    };
    const std::vector<Row> rows = {
        {"routing folder kind", Case::routingFolder, false, QVXColor{0, 99, 150}},
        {"basic folder", Case::basicFolder, false, QVXColor{0, 99, 150}},
        {"audio", Case::audio, false, QVXColor{0, 49, 82}},
        {"aux", Case::aux, false, QVXColor{44, 64, 22}},
        {"master", Case::master, false, QVXColor{65, 0, 13}},
        {"vca", Case::vca, false, QVXColor{0, 36, 82}},
        {"midi", Case::midi, false, QVXColor{40, 24, 81}},
        {"instrument", Case::instrument, false, QVXColor{115, 68, 23}},
        {"video", Case::video, false, QVXColor{0, 79, 67}},
        {"sampler has none", Case::sampler, false, std::nullopt},
        {"unknown has none", QVXTrackKind::unknown("Ruler"), false, std::nullopt},
        {"flagged routing folder wins over sampler", Case::sampler, true, QVXColor{0, 99, 150}},
        {"flagged routing folder wins over audio", Case::audio, true, QVXColor{0, 99, 150}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QVXColorMap::defaultColor(row.kind, row.isRoutingFolder), row.expected);
    }
    EXPECT_EQ(QVXColorMap::fallbackColor(), (QVXColor{24, 24, 24}));
}

}  // namespace
}  // namespace mavrelund
