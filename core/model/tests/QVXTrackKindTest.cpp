#include "core/model/QVXTimebaseMode.hpp"
#include "core/model/QVXTrackAutomationMode.hpp"
#include "core/model/QVXTrackColorIntent.hpp"
#include "core/model/QVXTrackKind.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Kind = QVXTrackKind::Case;

TEST(QVXTrackKind, WireNamesParseExactlyAndRoundTrip) {
    struct Case {
        const char* text;
        QVXTrackKind expected;
    };
    const std::vector<Case> cases = {
        {"audio", Kind::audio},
        {"aux", Kind::aux},
        {"routing_folder", Kind::routingFolder},
        {"folder", Kind::basicFolder},
        {"master", Kind::master},
        {"vca", Kind::vca},
        {"MIDI", Kind::midi},
        {"Instrument", Kind::instrument},
        {"Sampler", Kind::sampler},
        {"video", Kind::video},
        // Display names and other spellings are not wire names.
        {"Audio", QVXTrackKind::unknown("Audio")},
        {"midi", QVXTrackKind::unknown("midi")},
        {"Routing_folder", QVXTrackKind::unknown("Routing_folder")},
        {"Folder", QVXTrackKind::unknown("Folder")},
        {"", QVXTrackKind::unknown("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QVXTrackKind kind = QVXTrackKind::fromWireName(c.text);
        EXPECT_EQ(kind, c.expected);
        EXPECT_EQ(kind.wireName(), c.text);
    }
}

TEST(QVXTrackKind, DisplayNames) {
    struct Case {
        const char* text;
        QVXTrackKind parsed;
    };
    const std::vector<Case> cases = {
        {"Audio", Kind::audio},
        {"Aux", Kind::aux},  // never routingFolder
        {"Folder", Kind::basicFolder},
        {"Master", Kind::master},
        {"VCA", Kind::vca},
        {"MIDI", Kind::midi},
        {"Instrument", Kind::instrument},
        {"Sampler", Kind::sampler},
        {"Video", Kind::video},
        {"audio", QVXTrackKind::unknown("audio")},
        {"routing_folder", QVXTrackKind::unknown("routing_folder")},
        {"Group", QVXTrackKind::unknown("Group")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QVXTrackKind::fromDisplayName(c.text), c.parsed);
    }
    EXPECT_EQ(QVXTrackKind(Kind::routingFolder).displayName(), "Aux");
    EXPECT_EQ(QVXTrackKind::unknown("FXChannel").displayName(), "FXChannel");
}

TEST(QVXTrackKind, UnknownNeverEqualsAPlainCase) {
    EXPECT_NE(QVXTrackKind::unknown("audio"), QVXTrackKind(Kind::audio));
    EXPECT_EQ(QVXTrackKind::unknown("audio").wireName(), QVXTrackKind(Kind::audio).wireName());
    EXPECT_EQ(QVXTrackKind::unknown("X"), QVXTrackKind::unknown("X"));
    EXPECT_NE(QVXTrackKind::unknown("X"), QVXTrackKind::unknown("Y"));
    EXPECT_EQ(QVXTrackKind(), QVXTrackKind(Kind::audio));
}

TEST(QVXTrackKind, BeatTimebase) {
    struct Case {
        QVXTrackKind kind;
        QVXTimebaseMode expected;
    };
    const std::vector<Case> cases = {
        {Kind::midi, QVXTimebaseMode::beatsPositionLengthRate},
        {Kind::instrument, QVXTimebaseMode::beatsPositionLengthRate},
        {Kind::sampler, QVXTimebaseMode::beatsPositionLengthRate},
        {Kind::audio, QVXTimebaseMode::beatsPositionOnly},
        {Kind::aux, QVXTimebaseMode::beatsPositionOnly},
        {Kind::video, QVXTimebaseMode::beatsPositionOnly},
        {QVXTrackKind::unknown("MIDI track"), QVXTimebaseMode::beatsPositionOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.wireName());
        EXPECT_EQ(c.kind.beatTimebase(), c.expected);
    }
}

TEST(QVXTrackEnumerations, ParsingIsExact) {
    EXPECT_EQ(fromRaw<QVXTrackAutomationMode>("touchLatch"), QVXTrackAutomationMode::touchLatch);
    EXPECT_EQ(fromRaw<QVXTrackAutomationMode>("latchPreview"),
              QVXTrackAutomationMode::latchPreview);
    for (const char* text : {"Latch", "touch_latch", "touchlatch", "TOUCHLATCH", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRaw<QVXTrackAutomationMode>(text), std::nullopt);
    }
    EXPECT_EQ(allCases<QVXTrackAutomationMode>().size(), 7u);
    EXPECT_EQ(allCases<QVXTrackAutomationMode>().front(), QVXTrackAutomationMode::off);

    EXPECT_EQ(fromRaw<QVXTrackColorIntent>("sourceDefault"), QVXTrackColorIntent::sourceDefault);
    EXPECT_EQ(fromRaw<QVXTrackColorIntent>("SourceDefault"), std::nullopt);

    EXPECT_EQ(fromRaw<QVXTimebaseMode>("beatsPositionOnly"), QVXTimebaseMode::beatsPositionOnly);
    EXPECT_EQ(fromRaw<QVXTimebaseMode>("BeatsPositionOnly"), std::nullopt);
}

TEST(QVXTimebaseMode, ReaperCodes) {
    struct Case {
        std::int64_t code;
        std::optional<QVXTimebaseMode> mode;
    };
    const std::vector<Case> cases = {
        {-1, QVXTimebaseMode::inherit},
        {0, QVXTimebaseMode::time},
        {1, QVXTimebaseMode::beatsPositionLengthRate},
        {2, QVXTimebaseMode::beatsPositionOnly},
        {3, std::nullopt},
        {-2, std::nullopt},
        {100, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(timebaseModeFromReaperCode(c.code), c.mode);
        if (c.mode) {
            EXPECT_EQ(reaperTimebaseCode(*c.mode), c.code);
        }
    }
}

TEST(QVXTimebaseMode, BeatBased) {
    EXPECT_FALSE(isBeatBased(QVXTimebaseMode::inherit));
    EXPECT_FALSE(isBeatBased(QVXTimebaseMode::time));
    EXPECT_TRUE(isBeatBased(QVXTimebaseMode::beatsPositionLengthRate));
    EXPECT_TRUE(isBeatBased(QVXTimebaseMode::beatsPositionOnly));
}

}  // namespace
}  // namespace mavrelund
