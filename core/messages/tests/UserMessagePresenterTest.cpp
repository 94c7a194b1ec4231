#include "core/messages/UserMessagePresenter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Key = UserMessageKey;
using Target = UserMessageTarget;
using Values = std::map<std::string, std::string>;

UserMessage msg(Key key, std::string subject, std::string location = "", std::int64_t count = 1,
                Target target = Target::proTools, Values values = {},
                std::int64_t sourceOrder = 0) {
    return UserMessage(key, std::move(subject), std::move(location), count, target, std::nullopt,
                       sourceOrder, std::move(values));
}

std::vector<std::string> headingsOf(const std::vector<UserMessageGroup>& groups) {
    std::vector<std::string> headings;
    for (const UserMessageGroup& group : groups)
        headings.push_back(group.heading);
    return headings;
}

TEST(UserMessagePresenter, RenderFillsPlaceholders) {
    UserMessage reaperClip =
        msg(Key::clip_pan, "Clip 1", "Vox", 7, Target::reaper,
            {{"slot", "2"}, {"detail", "{N}"}, {"DAW", "Mine"}, {"", "empty"}});
    UserMessage cubaseFromPT = msg(Key::clip_pan, "", "", 1, Target::cubase);
    cubaseFromPT.sourceTarget = Target::proTools;
    const UserMessage nuendo = msg(Key::clip_pan, "", "", 1, Target::nuendo);
    const UserMessage proTools = msg(Key::clip_pan, "", "", 1, Target::proTools);

    struct Case {
        const char* name;
        const char* text;
        const UserMessage* message;
        std::int64_t count;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"target", "In {DAW}.", &reaperClip, 1, "In REAPER."},
        {"built-in wins over a value", "{DAW}", &reaperClip, 1, "REAPER"},
        {"no source target", "Open it in {sourcedaw}.", &reaperClip, 1,
         "Open it in the source program."},
        {"source target", "{sourcedaw}", &cubaseFromPT, 1, "Pro Tools"},
        {"count", "{N} clips", &reaperClip, 12, "12 clips"},
        {"negative count as given", "{N}", &reaperClip, -3, "-3"},
        {"subject and location", "{location} — {subject}", &reaperClip, 1, "Vox — Clip 1"},
        {"insert limit Pro Tools", "{insertlimit}/{instrumenttype}", &proTools, 1, "10/Instrument"},
        {"insert limit Cubase", "{insertlimit}", &cubaseFromPT, 1, "16"},
        {"insert limit REAPER", "{insertlimit}/{instrumenttype}", &reaperClip, 1, "16/MIDI"},
        {"instrument type Nuendo", "{instrumenttype}", &nuendo, 1, "Instrument"},
        {"value", "(slot {slot})", &reaperClip, 1, "(slot 2)"},
        {"unknown placeholder stays", "{parameter} on {location}", &reaperClip, 1,
         "{parameter} on Vox"},
        {"value is not examined again", "x{detail}y", &reaperClip, 5, "x{N}y"},
        {"opening brace never closed", "{subject} and {location", &reaperClip, 1,
         "Clip 1 and {location"},
        {"closing brace alone", "a}b {N}", &reaperClip, 2, "a}b 2"},
        {"nested opening brace", "{{DAW}}", &reaperClip, 1, "{{DAW}}"},
        {"empty name from values", "{}", &reaperClip, 1, "empty"},
        {"empty name without value", "{}", &nuendo, 1, "{}"},
        {"empty template", "", &reaperClip, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserMessagePresenter::render(c.text, *c.message, c.count), c.expected);
    }
}

TEST(UserMessagePresenter, ParametersAndLocationsTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> lanes;
        std::vector<std::string> locations;
        std::string location;
        std::optional<std::string> slot;
        const char* parameters;
        const char* locationsText;
    };
    const std::vector<Case> cases = {
        {"five locations",
         {"Gain", "", "Gain", "Mix"},
         {"A", "B", "C", "D", "E"},
         "Vox",
         "3",
         "Gain, Mix",
         "A, B, C (+2 more)"},
        {"four locations",
         {"Mix"},
         {"A", "B", "C", "D"},
         "",
         std::nullopt,
         "Mix",
         "A, B, C (+1 more)"},
        {"three locations", {}, {"A", "B", "C"}, "", std::nullopt, "", "A, B, C"},
        {"location with slot", {}, {}, "Vox", "3", "", "Vox (slot 3)"},
        {"location alone", {}, {}, "Vox", std::nullopt, "", "Vox"},
        {"nothing", {}, {}, "", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserMessage message = msg(Key::plugin_automationNotCarried, "EQ", c.location);
        if (c.slot)
            message.values["slot"] = *c.slot;
        for (std::size_t index = 0; index < c.lanes.size(); ++index) {
            message.automationLanes.push_back({c.lanes[index], static_cast<std::int64_t>(index)});
        }
        message.automationLocations = c.locations;
        EXPECT_EQ(UserMessagePresenter::render("{parameters}", message, 1), c.parameters);
        EXPECT_EQ(UserMessagePresenter::render("{locations}", message, 1), c.locationsText);
    }
}

TEST(UserMessagePresenter, CoverageDecidesWhatIsPresented) {
    UserMessage keyless = msg(Key::clip_pan, "x");
    keyless.key.reset();
    struct Case {
        const char* name;
        UserMessage message;
        bool covered;
    };
    const std::vector<Case> cases = {
        {"no key", keyless, false},
        {"built-in names only", msg(Key::clip_pan, "Clip", "Vox"), true},
        {"missing value",
         msg(Key::plugin_parameterIdentityMismatch, "EQ", "Vox", 1, Target::proTools,
             {{"slot", "1"}}),
         false},
        {"empty value counts",
         msg(Key::plugin_parameterIdentityMismatch, "EQ", "Vox", 1, Target::proTools,
             {{"slot", "1"}, {"parameter", ""}}),
         true},
        {"plug-in without slot", msg(Key::plugin_postFader, "EQ", "Vox"), false},
        {"pan law without values", msg(Key::session_panLaw, ""), false},
        {"pan law with values",
         msg(Key::session_panLaw, "", "", 1, Target::reaper, {{"X", "-2.5"}, {"Y", "-3"}}), true},
        {"variant copy checked",
         msg(Key::session_frameRate, "", "", 1, Target::reaper,
             {{"targetRateFallback", "true"}, {"fps", "25"}}),
         false},
        {"variant copy with its values",
         msg(Key::session_frameRate, "", "", 1, Target::reaper,
             {{"targetRateFallback", "true"}, {"fps", "25"}, {"sourcefps", "23.976"}}),
         true},
    };
    std::vector<UserMessage> messages;
    std::vector<std::int64_t> expectedUncovered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto groups = UserMessagePresenter::present({c.message});
        EXPECT_EQ(groups.size(), c.covered ? 1u : 0u);
        EXPECT_EQ(UserMessagePresenter::uncoveredIndices({c.message}).empty(), c.covered);
        if (!c.covered)
            expectedUncovered.push_back(static_cast<std::int64_t>(messages.size()));
        messages.push_back(c.message);
    }
    EXPECT_EQ(UserMessagePresenter::uncoveredIndices(messages), expectedUncovered);
    EXPECT_TRUE(UserMessagePresenter::present({}).empty());
    EXPECT_TRUE(UserMessagePresenter::uncoveredIndices({}).empty());
}

TEST(UserMessagePresenter, RepeatsAreDroppedWhole) {
    UserMessage first = msg(Key::clip_pan, "Clip", "Vox", 2, Target::reaper, {}, 4);
    UserMessage repeat = first;
    repeat.count = 9;
    repeat.sourceOrder = 1;
    repeat.automationLanes.push_back({"Pan", 0});
    repeat.pluginOccurrenceIsOmitted = true;
    UserMessage otherOccurrence = first;
    otherOccurrence.insertOccurrence = QVXInsertOccurrence{0, 1, std::nullopt, "x"};

    const auto groups = UserMessagePresenter::present({first, repeat});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 2);
    ASSERT_EQ(groups[0].itemFacts.size(), 1u);
    EXPECT_EQ(groups[0].itemFacts[0], first);

    const auto distinct = UserMessagePresenter::present({first, otherOccurrence});
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_EQ(distinct[0].items.size(), 2u);
    EXPECT_EQ(distinct[0].count, 4);
}

TEST(UserMessagePresenter, OneGroupSumsItsMessages) {
    const auto groups = UserMessagePresenter::present({
        msg(Key::track_overlapsTrimmed, "Clip A", "Vox", 2, Target::reaper),
        msg(Key::track_overlapsTrimmed, "Clip B", "Gtr", 3, Target::reaper),
    });
    ASSERT_EQ(groups.size(), 1u);
    const UserMessageGroup& group = groups[0];
    EXPECT_EQ(group.key, Key::track_overlapsTrimmed);
    EXPECT_EQ(group.target, Target::reaper);
    EXPECT_EQ(group.section, UserMessageSection::worthALook);
    EXPECT_EQ(group.severity, UserMessageSeverity::loss);
    EXPECT_EQ(group.count, 5);
    EXPECT_EQ(group.heading, "Overlaps trimmed");
    EXPECT_EQ(group.explanation,
              "5 overlapping clips played at the same time in REAPER. “Trim overlapping clips” "
              "is on, so the top clip now cuts the one below.");
    EXPECT_EQ(group.items, (std::vector<std::string>{"Vox — Clip A", "Gtr — Clip B"}));
    EXPECT_EQ(group.itemLocations,
              (std::vector<std::string>{"Overlaps trimmed", "Overlaps trimmed"}));
    EXPECT_EQ(group.itemFacts.size(), 2u);
}

TEST(UserMessagePresenter, RepresentativeIsTheFirstInItemOrder) {
    const auto groups = UserMessagePresenter::present({
        msg(Key::session_panLaw, "late", "", 1, Target::cubase, {{"X", "-4.5"}, {"Y", "-3"}}, 2),
        msg(Key::session_panLaw, "early", "", 1, Target::cubase, {{"X", "-2.5"}, {"Y", "-3"}}, 1),
    });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].explanation,
              "Cubase has no -2.5 dB pan law, so the session uses -3 dB. Tracks panned to the "
              "centre may sound slightly louder or quieter.");
    EXPECT_TRUE(groups[0].items.empty());
    EXPECT_EQ(groups[0].count, 2);
}

TEST(UserMessagePresenter, ItemsFollowSourceOrder) {
    const auto groups = UserMessagePresenter::present({
        msg(Key::clip_pan, "c", "T", 1, Target::proTools, {}, 3),
        msg(Key::clip_pan, "a", "T", 1, Target::proTools, {}, 1),
        msg(Key::clip_pan, "d", "T", 1, Target::proTools, {}, 2),
        msg(Key::clip_pan, "b", "T", 1, Target::proTools, {}, 1),
    });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].items, (std::vector<std::string>{"T — a", "T — b", "T — d", "T — c"}));
}

TEST(UserMessagePresenter, GroupsPerTargetInRawTextOrder) {
    const auto groups = UserMessagePresenter::present({
        msg(Key::clip_pan, "x", "T", 1, Target::proTools),
        msg(Key::clip_pan, "x", "T", 1, Target::reaper),
        msg(Key::clip_pan, "x", "T", 1, Target::nuendo),
        msg(Key::clip_pan, "x", "T", 1, Target::cubase),
    });
    std::vector<Target> targets;
    for (const auto& group : groups)
        targets.push_back(group.target);
    EXPECT_EQ(targets, (std::vector<Target>{Target::cubase, Target::nuendo, Target::proTools,
                                            Target::reaper}));
}

TEST(UserMessagePresenter, GroupOrder) {
    struct Case {
        const char* name;
        std::vector<UserMessage> messages;
        std::vector<std::string> headings;
    };
    const std::vector<Case> cases = {
        {"sections: files, plug-ins, worth a look, automatic, must fix",
         {msg(Key::read_failed, ""), msg(Key::track_renamed, "A"), msg(Key::clip_pan, "c", "T"),
          msg(Key::plugin_postFader, "EQ", "T", 1, Target::proTools, {{"slot", "1"}}),
          msg(Key::media_missing, "a.wav")},
         {"Missing", "Post fader", "Pan", "Renamed", "Failed"}},
        {"severity inside a section: loss before notice",
         {msg(Key::plugin_conversionOff, "EQ", "T", 1, Target::proTools, {{"slot", "1"}}),
          msg(Key::plugin_notInstalled, "EQ", "T", 1, Target::proTools, {{"slot", "1"}})},
         {"No conversion data", "Conversion off"}},
        {"catalogue order inside a severity",
         {msg(Key::clip_pan, "c", "T"), msg(Key::track_master, "Master")},
         {"Master", "Pan"}},
        {"higher count first on equal order",
         {msg(Key::clip_coveredOverlapRemoved, "c", "T", 1),
          msg(Key::clip_takesDropped, "c", "T", 4)},
         {"Takes dropped", "Overlapping clips not written"}},
        {"key order, not input order, on a full tie",
         {msg(Key::clip_takesDropped, "c", "T", 1),
          msg(Key::clip_coveredOverlapRemoved, "c", "T", 1)},
         {"Overlapping clips not written", "Takes dropped"}},
        {"variants of one key and target",
         {msg(Key::track_vca, "Group 105", "", 1, Target::proTools, {{"groupLimit", "104"}}),
          msg(Key::track_vca, "Fader", "VCA 1", 1, Target::proTools)},
         {"VCA settings", "Groups"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(headingsOf(UserMessagePresenter::present(c.messages)), c.headings);
    }
}

TEST(UserMessagePresenter, CopyIsChosenForTheGroupTotal) {
    const auto single = UserMessagePresenter::present({msg(Key::media_missing, "a.wav")});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].explanation,
              "1 media file isn't available on this computer. Its clips remain linked but "
              "offline until you relink the file.");
    EXPECT_EQ(single[0].action, "Relink it in Pro Tools.");

    const auto two = UserMessagePresenter::present(
        {msg(Key::media_missing, "a.wav"), msg(Key::media_missing, "b.wav")});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].count, 2);
    EXPECT_EQ(two[0].explanation,
              "2 media files aren't available on this computer. Their clips remain linked but "
              "offline until you relink the files.");
    EXPECT_EQ(two[0].action, "Relink them in Pro Tools.");
    EXPECT_EQ(two[0].items, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(two[0].itemLocations, (std::vector<std::string>{"Files", "Files"}));
}

TEST(UserMessagePresenter, BoundedItemLists) {
    struct Case {
        std::size_t items;
        std::size_t visible;
        std::int64_t hidden;
        std::optional<std::string> more;
    };
    const std::vector<Case> cases = {{11, 8, 3, "and 3 more"},
                                     {9, 8, 1, "and 1 more"},
                                     {8, 8, 0, std::nullopt},
                                     {0, 0, 0, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        UserMessageGroup group;
        for (std::size_t index = 0; index < c.items; ++index) {
            group.items.push_back("item " + std::to_string(index));
        }
        EXPECT_EQ(group.visibleItems().size(), c.visible);
        if (c.visible > 0) {
            EXPECT_EQ(group.visibleItems().front(), "item 0");
        }
        EXPECT_EQ(group.hiddenItemCount(), c.hidden);
        EXPECT_EQ(group.moreItemsText(), c.more);
    }

    std::vector<UserMessage> eleven;
    for (int index = 0; index < 11; ++index) {
        eleven.push_back(msg(Key::clip_pan, "Clip " + std::to_string(index), "T"));
    }
    const auto groups = UserMessagePresenter::present(eleven);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].items.size(), 11u);
    EXPECT_EQ(groups[0].moreItemsText(), "and 3 more");
}

TEST(UserMessagePresenter, MessagesWithoutLinesStillCount) {
    const auto groups = UserMessagePresenter::present({
        msg(Key::media_copyFailed, "", "", 2),
        msg(Key::media_copyFailed, "", "Elsewhere", 3),
    });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].items.empty());
    EXPECT_TRUE(groups[0].itemLocations.empty());
    EXPECT_TRUE(groups[0].itemFacts.empty());
    EXPECT_EQ(groups[0].count, 5);
    EXPECT_EQ(groups[0].explanation, "5 audio files couldn't be copied or converted.");
}

TEST(UserMessagePresenter, ItemLinesOfSpecialKeys) {
    struct Case {
        const char* name;
        UserMessage message;
        const char* item;
        const char* location;
    };
    const std::vector<Case> cases = {
        {"part without location", msg(Key::source_partNotRead, "Tempo map"), "Tempo map",
         "Source structure"},
        {"part with location equal to subject", msg(Key::source_partNotRead, "Markers", "Markers"),
         "Markers", "Markers"},
        {"part with location", msg(Key::source_partNotRead, "Marker 3", "Markers"),
         "Markers — Marker 3", "Markers"},
        {"bus with affected routes",
         msg(Key::routing_busNotCreated, "Bus A", "", 1, Target::cubase,
             {{"format", "5.1"}, {"affectedRoutes", "Vox, Gtr"}}),
         "Bus A (5.1) — Vox, Gtr", "Routing"},
        {"bus without routes",
         msg(Key::routing_busNotCreated, "Bus A", "", 1, Target::cubase, {{"format", "5.1"}}),
         "Bus A (5.1)", "Routing"},
        {"detail appended by the copy",
         msg(Key::clip_unstretched, "Clip", "Vox", 1, Target::proTools,
             {{"detail", " (fade review)"}}),
         "Vox — Clip (fade review)", "Time-stretched clips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto groups = UserMessagePresenter::present({c.message});
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0].items.size(), 1u);
        EXPECT_EQ(groups[0].items[0], c.item);
        EXPECT_EQ(groups[0].itemLocations[0], c.location);
        EXPECT_EQ(groups[0].itemFacts[0], c.message);
    }
}

TEST(UserMessagePresenter, ExclusionsAndUncoveredPositions) {
    const UserMessage kept = msg(Key::clip_pan, "Kept", "T");
    const UserMessage excluded = msg(Key::clip_pan, "Excluded", "T");
    UserMessage keyless = msg(Key::clip_pan, "x");
    keyless.key.reset();

    const UserMessagePresentation presentation =
        UserMessagePresenter::presentation({kept, excluded, keyless}, {excluded});
    ASSERT_EQ(presentation.groups.size(), 1u);
    EXPECT_EQ(presentation.groups[0].items, std::vector<std::string>{"T — Kept"});
    EXPECT_EQ(presentation.uncoveredIndices, std::vector<std::int64_t>{2});
}

}  // namespace
}  // namespace mavrelund
