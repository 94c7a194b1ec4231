#include "core/assembly/QVXChannelPlaneGroup.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXNestedClip plane(std::string name, std::optional<std::string> event,
                    std::optional<std::int64_t> lane, std::optional<std::int64_t> sourceChannel,
                    std::optional<std::string> pool = "P1") {
    QVXNestedClip clip;
    clip.name = std::move(name);
    clip.sourceEventID = std::move(event);
    clip.chanTargetLane = lane;
    clip.chanSourceStart = sourceChannel;
    clip.chanSourceCount = 1;
    clip.sourcePoolID = std::move(pool);
    clip.start = 100;
    clip.end = 200;
    return clip;
}

QVXFade fadeIn(std::int64_t duration) {
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = duration;
    return fade;
}

std::vector<std::optional<std::string>> namesOf(const std::vector<QVXNestedClip>& clips) {
    std::vector<std::optional<std::string>> names;
    for (const QVXNestedClip& clip : clips)
        names.push_back(clip.name);
    return names;
}

TEST(QVXChannelPlaneGroup, Groups) {
    const std::vector<QVXNestedClip> clips = {
        plane("solo", std::nullopt, 0, 0),  // no event: not a plane
        plane("B.1", "EvB", 1, 1),          // 1
        plane("A.2", "EvA", 2, 6),          // 2
        plane("nolane", "EvA", std::nullopt, 0), plane("A.0", "EvA", 0, 4),  // 4
        plane("empty", "", 0, 0),    // empty event: not a plane
        plane("A.1", "EvA", 1, 5),   // 6
        plane("B.0", "EvB", 0, 0),   // 7
        plane("A.1b", "EvA", 1, 9),  // 8: lane tie keeps position order
        // The decomposed spelling of an event identity is the same event.
        plane("C", "Caf\xC3\xA9", 0, 0),    // 9
        plane("C2", "Cafe\xCC\x81", 1, 1),  // 10
    };
    const std::vector<QVXChannelPlaneGroup> expected = {
        {"EvB", {7, 1}},
        {"EvA", {4, 6, 8, 2}},
        {"Caf\xC3\xA9", {9, 10}},
    };
    EXPECT_EQ(QVXChannelPlaneGroup::groups(clips), expected);
    EXPECT_TRUE(QVXChannelPlaneGroup::groups({plane("x", std::nullopt, 0, 0)}).empty());
}

TEST(QVXChannelPlaneGroup, ThreePlanesMergeWhereTheEarliestStood) {
    const std::vector<QVXNestedClip> clips = {
        plane("Other", std::nullopt, std::nullopt, std::nullopt),
        plane("Dialog.C", "Ev", 2, 6),
        plane("Dialog.L", "Ev", 0, 4),
        plane("Between", std::nullopt, std::nullopt, std::nullopt),
        plane("Dialog.R", "Ev", 1, 5),
    };
    const std::vector<QVXNestedClip> result = QVXChannelPlaneGroup::reassemble(clips, 8);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(namesOf(result),
              (std::vector<std::optional<std::string>>{"Other", "Dialog", "Between"}));
    const QVXNestedClip& merged = result[1];
    EXPECT_EQ(merged.chanTargetLane, std::nullopt);
    EXPECT_EQ(merged.chanSourceStart, 4);
    EXPECT_EQ(merged.chanSourceCount, 3);
    // Everything else is the lane-0 plane's.
    QVXNestedClip expected = clips[2];
    expected.name = "Dialog";
    expected.chanTargetLane.reset();
    expected.chanSourceCount = 3;
    EXPECT_EQ(merged, expected);
}

TEST(QVXChannelPlaneGroup, GroupsThatStaySplit) {
    const auto pair = [](std::int64_t start0, std::int64_t start1) {
        return std::vector<QVXNestedClip>{plane("S.L", "Ev", 0, start0),
                                          plane("S.R", "Ev", 1, start1)};
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::int64_t maxChannels = 8;
        QVXChannelPlaneGroup::Acceptance accept = {};
    };
    std::vector<Case> cases;
    cases.push_back({"more planes than channels allowed", pair(0, 1), 1});
    cases.push_back({"a single plane", {plane("S.L", "Ev", 0, 0)}});
    cases.push_back({"a lane missing", {plane("S.L", "Ev", 0, 0), plane("S.R", "Ev", 2, 1)}});
    cases.push_back(
        {"lanes not starting at 0", {plane("S.L", "Ev", 1, 0), plane("S.R", "Ev", 2, 1)}});
    cases.push_back({"source channels not consecutive", pair(0, 2)});
    cases.push_back({"source channels descending", pair(1, 0)});
    cases.push_back({"last source channel has no successor", pair(kMax, kMax)});
    cases.push_back({"negative source channel", pair(-1, 0)});
    cases.push_back({"source channel absent", pair(0, 1)});
    cases.back().clips[1].chanSourceStart.reset();
    cases.push_back({"two source channels in one plane", pair(0, 1)});
    cases.back().clips[0].chanSourceCount = 2;
    cases.push_back({"different pool files", pair(0, 1)});
    cases.back().clips[1].sourcePoolID = "P2";
    cases.push_back({"no pool file", pair(0, 1)});
    cases.back().clips[0].sourcePoolID.reset();
    cases.back().clips[1].sourcePoolID.reset();
    cases.push_back({"empty pool file", pair(0, 1)});
    cases.back().clips[0].sourcePoolID = "";
    cases.back().clips[1].sourcePoolID = "";
    cases.push_back({"fades differ", pair(0, 1)});
    cases.back().clips[0].fades = {fadeIn(10)};
    cases.back().clips[1].fades = {fadeIn(11)};
    cases.push_back({"one plane without its fade", pair(0, 1)});
    cases.back().clips[0].fades = {fadeIn(10)};
    cases.push_back({"fades that cannot be written", pair(0, 1)});
    cases.back().clips[0].fades = {fadeIn(10)};
    cases.back().clips[0].fades[0].shape = std::numeric_limits<double>::quiet_NaN();
    cases.back().clips[1].fades = cases.back().clips[0].fades;
    cases.push_back({"acceptance refuses", pair(0, 1), 8,
                     [](const std::vector<QVXNestedClip>&) { return false; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared by what a merge changes: a NaN fade never equals itself.
        const auto result = QVXChannelPlaneGroup::reassemble(c.clips, c.maxChannels, c.accept);
        ASSERT_EQ(result.size(), c.clips.size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i].name, c.clips[i].name);
            EXPECT_EQ(result[i].chanTargetLane, c.clips[i].chanTargetLane);
            EXPECT_EQ(result[i].chanSourceStart, c.clips[i].chanSourceStart);
            EXPECT_EQ(result[i].chanSourceCount, c.clips[i].chanSourceCount);
        }
    }
}

TEST(QVXChannelPlaneGroup, MergeConditionsThatPass) {
    std::vector<QVXNestedClip> clips = {plane(".L", "Ev", 0, 0), plane(".R", "Ev", 1, 1)};
    clips[0].fades = {fadeIn(10)};
    clips[1].fades = {fadeIn(10)};
    clips[1].chanSourceCount.reset();  // an absent count plays one channel
    // Canonically equivalent pool identities are one pool file.
    clips[0].sourcePoolID = "Caf\xC3\xA9";
    clips[1].sourcePoolID = "Cafe\xCC\x81";
    std::vector<std::vector<QVXNestedClip>> accepted;
    const auto result =
        QVXChannelPlaneGroup::reassemble(clips, 2, [&](const std::vector<QVXNestedClip>& planes) {
            accepted.push_back(planes);
            return true;
        });
    ASSERT_EQ(result.size(), 1u);
    // ".L" has an empty base name, so the first plane's name stays.
    EXPECT_EQ(result[0].name, ".L");
    EXPECT_EQ(result[0].chanSourceCount, 2);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0], clips);
}

TEST(QVXChannelPlaneGroup, BaseName) {
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Dialog.L", "Dialog"},
        {"Take 3.wav", "Take 3"},
        {"Room.Left", "Room.Left"},
        {"Mix.", "Mix."},
        {".L", ""},
        {"a.b.c", "a.b"},
        {"NoDot", "NoDot"},
        // Three characters, one of them built from two code points.
        {"Vox.Le\xCC\x81R", "Vox"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("<absent>"));
        EXPECT_EQ(QVXChannelPlaneGroup::baseName(c.name), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
