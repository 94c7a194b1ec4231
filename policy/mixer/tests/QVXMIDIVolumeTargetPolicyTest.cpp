#include "policy/mixer/QVXMIDIVolumeTargetPolicy.hpp"

#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using namespace QVXMIDIVolumeTargetPolicy;
using Steps = std::vector<ControllerStep>;

QVXTrack midiTrack(std::string id, std::string name, std::optional<double> saved,
                   QVXTrackKind::Case kind = QVXTrackKind::Case::midi) {
    QVXTrack track(std::move(id), std::move(name));
    track.kind = kind;
    if (saved)
        track.midiVolumeStatic = QVXMIDIVolumeStatic{*saved, std::nullopt};
    return track;
}

TEST(QVXMIDIVolumeTargetPolicy, SavedVolumeOffNoticesOncePerOwner) {
    QVXTrack first = midiTrack("1", "Keys", -1);
    first.selectionOwnerID = "owner";
    QVXTrack second = midiTrack("2", "Keys copy", -1);
    second.selectionOwnerID = "owner";
    const std::vector<QVXTrack> tracks = {
        midiTrack("0", "Synth", -1, QVXTrackKind::Case::instrument), first, second,
        midiTrack("3", "Zero", 0.0), midiTrack("4", "Bass", -0.5)};

    const std::vector<QVXConversionNotice> notices =
        savedVolumeOffNotices(tracks, UserMessageTarget::reaper);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].message,
              "Keys: The saved MIDI Volume Off setting was not transferred by this conversion.");
    EXPECT_EQ(notices[0].problem, "source.sectionOmitted");
    EXPECT_EQ(notices[0].subject, "Keys");
    EXPECT_EQ(notices[0].affectedCount, 1);
    ASSERT_TRUE(notices[0].userMessage);
    EXPECT_EQ(notices[0].userMessage->key, UserMessageKey::source_partNotRead);
    EXPECT_EQ(notices[0].userMessage->subject, "Saved MIDI Volume Off");
    EXPECT_EQ(notices[0].userMessage->target, UserMessageTarget::reaper);
    EXPECT_EQ(*notices[0].userMessage->value("diagnosticOccurrence"), "midi.savedVolumeOff.owner");
    EXPECT_EQ(*notices[1].userMessage->value("diagnosticOccurrence"), "midi.savedVolumeOff.4");
}

TEST(QVXMIDIVolumeTargetPolicy, ValueConversions) {
    const auto saved = [](double v) { return std::optional<QVXMIDIVolumeStatic>({v, 0.5}); };
    EXPECT_EQ(staticMIDIValue(saved(130.7)), 127);
    EXPECT_EQ(staticMIDIValue(saved(99.9)), 99);
    EXPECT_EQ(staticMIDIValue(saved(0.0)), 0);
    EXPECT_EQ(staticMIDIValue(saved(-0.5)), std::nullopt);
    EXPECT_EQ(staticMIDIValue(saved(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(staticMIDIValue(std::nullopt), std::nullopt);

    EXPECT_EQ(normalizedStaticValue(127), 1.0);
    EXPECT_EQ(normalizedStaticValue(200), 1.0);
    EXPECT_EQ(normalizedStaticValue(-5), 0.5 / 127);
    EXPECT_EQ(normalizedStaticValue(126), 126.5 / 127);
    EXPECT_EQ(normalizedLaneValue(-1), 0);
    EXPECT_EQ(normalizedLaneValue(-2), 0);
    EXPECT_EQ(normalizedLaneValue(126), 1.0);
    EXPECT_EQ(normalizedLaneValue(200), 1.0);
}

TEST(QVXMIDIVolumeTargetPolicy, SteppedCurves) {
    constexpr std::int64_t maxPosition = std::numeric_limits<std::int64_t>::max();
    Steps rising = {{0, 10}};
    for (std::int64_t k = 11; k <= 19; ++k)
        rising.emplace_back((k - 10) * 10, k);
    rising.emplace_back(100, 20);
    Steps falling = {{0, 51}};
    for (std::int64_t p = 1; p <= 9; ++p)
        falling.emplace_back(p, 51 - p);
    falling.emplace_back(10, 41);

    const struct {
        const char* name;
        std::vector<QVXMIDIVolumePoint> lane;
        std::optional<Steps> expected;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"one point", {{5, 63.2}}, Steps{{5, 64}}},
        {"not finite", {{0, 1}, {10, std::numeric_limits<double>::infinity()}}, std::nullopt},
        {"rising", {{0, 9.0}, {100, 19.0}}, rising},
        {"falling", {{0, 50.0}, {10, 40.0}}, falling},
        {"one sample apart", {{0, 10}, {1, 50}}, Steps{{0, 11}, {1, 51}}},
        {"reaches the top",
         {{0, 124}, {100, 200}, {200, 200}},
         Steps{{0, 125}, {2, 126}, {3, 127}, {100, 127}, {200, 127}}},
        {"same positions keep their order", {{10, 5}, {10, 7}}, Steps{{9, 6}, {10, 8}}},
        {"overflowing distance", {{-10, 5}, {maxPosition, 7}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(steppedCurve(c.lane), c.expected);
    }
}

TEST(QVXMIDIVolumeTargetPolicy, ValueAtAPosition) {
    const std::vector<QVXMIDIVolumePoint> lane = {{0, 9.0}, {100, 19.0}};
    EXPECT_EQ(midiValueAt(lane, -1), std::nullopt);
    EXPECT_EQ(midiValueAt(lane, 0), 10);
    EXPECT_EQ(midiValueAt(lane, 50), 15);
    EXPECT_EQ(midiValueAt(lane, 100), 20);
    EXPECT_EQ(midiValueAt(lane, 5000), 20);
    EXPECT_EQ(midiValueAt({{std::numeric_limits<std::int64_t>::min(), 1},
                           {std::numeric_limits<std::int64_t>::max(), 2}},
                          0),
              std::nullopt);
}

}  // namespace
}  // namespace mavrelund
