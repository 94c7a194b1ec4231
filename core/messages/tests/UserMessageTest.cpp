#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageOutputConflict.hpp"
#include "core/messages/UserMessageReadFailure.hpp"
#include "core/messages/UserMessageSection.hpp"
#include "core/messages/UserMessageSeverity.hpp"
#include "core/messages/UserMessageTarget.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(UserMessageKey, NinetySevenKeysInDeclarationOrder) {
    const std::vector<UserMessageKey> keys = allCases<UserMessageKey>();
    ASSERT_EQ(keys.size(), 97u);
    EXPECT_EQ(dottedName(keys.front()), "read.failed");
    EXPECT_EQ(dottedName(keys[4]), "internal.failed");
    EXPECT_EQ(dottedName(keys[31]), "session.tooLong");
    // From position 76 on, families follow one another without grouping.
    EXPECT_EQ(dottedName(keys[76]), "track.overlapLanes");
    EXPECT_EQ(dottedName(keys[88]), "clip.inactiveTakeData");
    EXPECT_EQ(dottedName(keys[90]), "source.partNotRead");
    EXPECT_EQ(dottedName(keys.back()), "track.formatChanged");
    for (std::size_t index = 0; index < keys.size(); ++index) {
        SCOPED_TRACE(std::string(dottedName(keys[index])));
        EXPECT_EQ(static_cast<std::size_t>(keys[index]), index);
        EXPECT_EQ(userMessageKeyFromDottedName(dottedName(keys[index])), keys[index]);
    }
    EXPECT_EQ(dottedName(UserMessageKey::track_inactiveMuted), "track.inactiveMuted");
    EXPECT_EQ(dottedName(UserMessageKey::clip_itemFx), "clip.itemFx");
}

TEST(UserMessageKey, CreationFromTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<UserMessageKey> fromDotted;
        std::optional<UserMessageKey> fromStored;
    };
    const std::vector<Case> cases = {
        {"exact name", "plugin.multiMono", UserMessageKey::plugin_multiMono,
         UserMessageKey::plugin_multiMono},
        {"other letter case", "plugin.multimono", std::nullopt, std::nullopt},
        {"identifier form", "plugin_multiMono", std::nullopt, std::nullopt},
        {"trailing space", "plugin.multiMono ", std::nullopt, std::nullopt},
        {"older REAPER code", "reaper.inactiveTrack", std::nullopt,
         UserMessageKey::track_inactiveMuted},
        {"older Steinberg code", "steinberg.disabledGroupFX", std::nullopt,
         UserMessageKey::track_disabledGroupFxMuted},
        {"empty", "", std::nullopt, std::nullopt},
        {"absent code", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            EXPECT_EQ(userMessageKeyFromDottedName(*c.text), c.fromDotted);
        }
        const std::optional<std::string_view> code =
            c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
        EXPECT_EQ(userMessageKeyFromStoredCode(code), c.fromStored);
    }
}

TEST(UserMessageKey, PluginMessages) {
    struct Case {
        UserMessageKey key;
        bool plugin;
    };
    const std::vector<Case> cases = {
        {UserMessageKey::plugin_conversionOff, true},
        {UserMessageKey::plugin_dataDamaged, true},
        {UserMessageKey::clip_itemFx, true},
        {UserMessageKey::clip_pan, false},
        {UserMessageKey::routing_sidechainNotSet, false},
        {UserMessageKey::track_tooWide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dottedName(c.key)));
        EXPECT_EQ(isPluginMessage(c.key), c.plugin);
    }
    int count = 0;
    for (const UserMessageKey key : allCases<UserMessageKey>())
        count += isPluginMessage(key);
    EXPECT_EQ(count, 22);  // 21 "plugin." keys and "clip.itemFx"
}

TEST(UserMessageTarget, StringFormsAndDisplayNames) {
    struct Case {
        UserMessageTarget target;
        const char* raw;
        const char* display;
    };
    const std::vector<Case> cases = {
        {UserMessageTarget::proTools, "proTools", "Pro Tools"},
        {UserMessageTarget::reaper, "reaper", "REAPER"},
        {UserMessageTarget::cubase, "cubase", "Cubase"},
        {UserMessageTarget::nuendo, "nuendo", "Nuendo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toRaw(c.target), c.raw);
        EXPECT_EQ(fromRaw<UserMessageTarget>(c.raw), c.target);
        EXPECT_EQ(displayName(c.target), c.display);
    }
    EXPECT_EQ(fromRaw<UserMessageTarget>("Pro Tools"), std::nullopt);
    EXPECT_EQ(fromRaw<UserMessageTarget>("protools"), std::nullopt);
}

TEST(UserMessageSection, IntegersAndTitles) {
    struct Case {
        std::int64_t value;
        std::optional<UserMessageSection> section;
        const char* title;
    };
    const std::vector<Case> cases = {
        {0, UserMessageSection::files, "Files"},
        {1, UserMessageSection::plugins, "Plug-ins"},
        {2, UserMessageSection::worthALook, "Worth a look"},
        {3, UserMessageSection::automatic, "What's handled automatically"},
        {4, UserMessageSection::mustFix, "Must fix before converting"},
        {5, std::nullopt, ""},
        {-1, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(userMessageSectionFromInteger(c.value), c.section);
        if (c.section) {
            EXPECT_EQ(title(*c.section), c.title);
        }
    }
}

TEST(UserMessageSeverity, Integers) {
    EXPECT_EQ(userMessageSeverityFromInteger(0), UserMessageSeverity::blocker);
    EXPECT_EQ(userMessageSeverityFromInteger(1), UserMessageSeverity::loss);
    EXPECT_EQ(userMessageSeverityFromInteger(2), UserMessageSeverity::notice);
    EXPECT_EQ(userMessageSeverityFromInteger(3), UserMessageSeverity::automatic);
    EXPECT_EQ(userMessageSeverityFromInteger(4), std::nullopt);
    EXPECT_EQ(userMessageSeverityFromInteger(std::numeric_limits<std::int64_t>::min()),
              std::nullopt);
}

TEST(UserMessage, ConstructionClampsNegativeCounts) {
    struct Case {
        std::int64_t given;
        std::int64_t stored;
    };
    const std::vector<Case> cases = {
        {-5, 0}, {0, 0}, {3, 3}, {std::numeric_limits<std::int64_t>::min(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const UserMessage message(UserMessageKey::clip_pan, "Clip", "Track", c.given,
                                  UserMessageTarget::reaper);
        EXPECT_EQ(message.count, c.stored);
        EXPECT_FALSE(message.insertOccurrence.has_value());
        EXPECT_FALSE(message.pluginOccurrenceIsOmitted);
        EXPECT_TRUE(message.automationLanes.empty());
        EXPECT_TRUE(message.automationLocations.empty());
    }
}

TEST(UserMessage, EqualityAndHashCoverEveryField) {
    const UserMessage base(UserMessageKey::clip_pan, "Clip", "Track", 1, UserMessageTarget::reaper,
                           UserMessageTarget::proTools, 4, {{"slot", "2"}});
    const auto changed = [&](auto change) {
        UserMessage copy = base;
        change(copy);
        return copy;
    };
    EXPECT_EQ(base, changed([](UserMessage&) {}));
    EXPECT_EQ(base.hashValue(), changed([](UserMessage&) {}).hashValue());

    const std::vector<std::pair<const char*, UserMessage>> different = {
        {"sourceOrder", changed([](UserMessage& m) { m.sourceOrder = 5; })},
        {"no key", changed([](UserMessage& m) { m.key.reset(); })},
        {"sourceTarget", changed([](UserMessage& m) { m.sourceTarget.reset(); })},
        {"values", changed([](UserMessage& m) { m.values["slot"] = "3"; })},
        {"omitted", changed([](UserMessage& m) { m.pluginOccurrenceIsOmitted = true; })},
        {"lanes", changed([](UserMessage& m) {
             m.automationLanes.push_back({"Gain", 0});
         })},
        {"locations", changed([](UserMessage& m) { m.automationLocations.push_back("Vox"); })},
        {"occurrence", changed([](UserMessage& m) {
             m.insertOccurrence = QVXInsertOccurrence{1, 0, std::nullopt, "x"};
         })},
    };
    for (const auto& [name, other] : different) {
        SCOPED_TRACE(name);
        EXPECT_NE(base, other);
    }

    // Occurrences compare by their identity rule inside messages too.
    const UserMessage withA = changed([](UserMessage& m) {
        m.insertOccurrence = QVXInsertOccurrence{1, 0, "inst", "native-A"};
    });
    const UserMessage withB = changed([](UserMessage& m) {
        m.insertOccurrence = QVXInsertOccurrence{1, 0, "inst", "native-B"};
    });
    EXPECT_EQ(withA, withB);
    EXPECT_EQ(withA.hashValue(), withB.hashValue());
}

TEST(UserMessageReadFailure, Descriptions) {
    using Field = UserMessageReadFailure::Field;
    using Kind = UserMessageReadFailure::Kind;
    struct Case {
        const char* name;
        UserMessageReadFailure failure;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"track and item",
         {Field::offset, Kind::outOfRange, 2, "Dialog", 0, ""},
         "Track 3 \u201CDialog\u201D, item 1: source offset is outside the range that can be "
         "converted."},
        {"project position",
         {Field::position, Kind::outOfRange, std::nullopt, "", std::nullopt, ""},
         "Project: position is too far from the project start to convert."},
        {"named item",
         {Field::length, Kind::notPositive, 0, "", 4, "Take"},
         "Track 1, item 5 \u201CTake\u201D: length must be greater than zero."},
        {"invalid pan",
         {Field::pan, Kind::invalid, 9, "FX", std::nullopt, "ignored"},
         "Track 10 \u201CFX\u201D: pan is invalid."},
        {"volume out of range",
         {Field::volume, Kind::outOfRange, std::nullopt, "", std::nullopt, ""},
         "Project: volume is outside the range that can be converted."},
        {"largest index",
         {Field::value, Kind::invalid, std::numeric_limits<std::int64_t>::max(), "", std::nullopt,
          ""},
         "Track 9223372036854775808: value is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.failure.description(), c.expected);
    }
}

TEST(UserMessageReadFailure, MessageSelectsTheNumericWording) {
    const UserMessageReadFailure failure{UserMessageReadFailure::Field::position,
                                         UserMessageReadFailure::Kind::outOfRange,
                                         std::nullopt,
                                         "",
                                         std::nullopt,
                                         ""};
    const UserMessage message = failure.userMessage();
    EXPECT_EQ(message.key, UserMessageKey::read_failed);
    EXPECT_EQ(message.subject, failure.description());
    EXPECT_EQ(message.location, "");
    EXPECT_EQ(message.count, 1);
    EXPECT_EQ(message.target, UserMessageTarget::proTools);
    EXPECT_EQ(message.sourceTarget, UserMessageTarget::reaper);
    EXPECT_EQ(message.values, (std::map<std::string, std::string>{{"numericReadFailure", "true"}}));

    for (const auto field : allCases<UserMessageReadFailure::Field>()) {
        EXPECT_EQ(fromRaw<UserMessageReadFailure::Field>(toRaw(field)), field);
    }
    EXPECT_EQ(fromRaw<UserMessageReadFailure::Field>("source offset"), std::nullopt);
}

TEST(UserMessageOutputConflict, TextAndMessage) {
    const UserMessageOutputConflict conflict({"a.wav", "b.wav"});
    EXPECT_STREQ(conflict.what(),
                 "Standalone media destination conflicts with source media: a.wav, b.wav");
    const UserMessage message = conflict.userMessage();
    EXPECT_EQ(message, UserMessage(UserMessageKey::output_conflict, "a.wav, b.wav", "Output folder",
                                   1, UserMessageTarget::proTools));

    const UserMessageOutputConflict empty({});
    EXPECT_STREQ(empty.what(), "Standalone media destination conflicts with source media: ");
    EXPECT_EQ(empty.userMessage().subject, "");
}

}  // namespace
}  // namespace mavrelund
