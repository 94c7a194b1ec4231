#include "core/messages/UserMessageHostProjection.hpp"
#include "core/messages/UserMessageOutputConflict.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Key = UserMessageKey;
using Target = UserMessageTarget;
using Values = std::map<std::string, std::string>;

UserMessage msg(std::optional<Key> key, std::string subject, std::string location = "",
                std::int64_t count = 1, Target target = Target::proTools, Values values = {},
                std::int64_t sourceOrder = 0) {
    return UserMessage(key, std::move(subject), std::move(location), count, target, std::nullopt,
                       sourceOrder, std::move(values));
}

// The messages that reach the presenter, in output order, one line per group item.
std::vector<std::string> lines(const UserMessagePresentation& presentation) {
    std::vector<std::string> all;
    for (const UserMessageGroup& group : presentation.groups) {
        for (const std::string& item : group.items) {
            all.push_back(std::string(dottedName(group.key)) + " " + std::to_string(group.count) +
                          ": " + item);
        }
    }
    return all;
}

TEST(UserMessageHostProjection, DropsLogOnlyMessages) {
    const UserMessagePresentation presentation = UserMessageHostProjection::project({
        msg(std::nullopt, "wrapped", "", 1, Target::reaper,
            {{"logOnlyCode", "rpp.projectStartWrapped"}}),
        msg(Key::track_hiddenSkipped, "", "", 3),
        msg(Key::routing_hardwareOutputs, "Out 1"),
        msg(std::nullopt, "no code"),
        msg(Key::clip_pan, "Clip", "Vox"),
    });
    EXPECT_EQ(lines(presentation), std::vector<std::string>{"clip.pan 1: Vox — Clip"});
    // The key-less message without a code reaches the presenter and stays uncovered.
    EXPECT_EQ(presentation.uncoveredIndices, std::vector<std::int64_t>{0});
}

TEST(UserMessageHostProjection, FoldsMessagesAboutOneFade) {
    const auto fade = [](std::string subject, std::int64_t count, std::string identity,
                         Target target = Target::proTools) {
        return msg(Key::clip_fadeNotWritten, std::move(subject), "", count, target,
                   {{"fadeIdentity", std::move(identity)}});
    };
    struct Case {
        const char* name;
        std::vector<UserMessage> messages;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"two subjects", {fade("A", 1, "f1"), fade("B", 1, "f1")}, {"clip.fadeNotWritten 1: A; B"}},
        {"same subject twice",
         {fade("A", 1, "f1"), fade("A", 1, "f1")},
         {"clip.fadeNotWritten 1: A"}},
        {"three subjects, one repeated",
         {fade("A", 1, "f1"), fade("B", 1, "f1"), fade("A", 1, "f1"), fade("C", 1, "f1")},
         {"clip.fadeNotWritten 1: A; B; C"}},
        {"first subject empty",
         {fade("", 1, "f1"), fade("B", 1, "f1")},
         {"clip.fadeNotWritten 1: B"}},
        {"later subject empty",
         {fade("A", 1, "f1"), fade("", 1, "f1")},
         {"clip.fadeNotWritten 1: A"}},
        {"counts other than one are not folded",
         {fade("A", 2, "f1"), fade("B", 1, "f1")},
         {"clip.fadeNotWritten 3: A", "clip.fadeNotWritten 3: B"}},
        {"different fades",
         {fade("A", 1, "f1"), fade("B", 1, "f2")},
         {"clip.fadeNotWritten 2: A", "clip.fadeNotWritten 2: B"}},
        {"empty identity",
         {fade("A", 1, ""), fade("B", 1, "")},
         {"clip.fadeNotWritten 2: A", "clip.fadeNotWritten 2: B"}},
        {"different targets",
         {fade("A", 1, "f1", Target::proTools), fade("B", 1, "f1", Target::reaper)},
         {"clip.fadeNotWritten 1: A", "clip.fadeNotWritten 1: B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(UserMessageHostProjection::project(c.messages)), c.lines);
    }
}

TEST(UserMessageHostProjection, FoldsRoutesOfMissingBuses) {
    const auto bus = [](std::string name, std::string cause, Values extra = {}) {
        Values values = {{"causeID", std::move(cause)}, {"format", "5.1"}};
        values.insert(extra.begin(), extra.end());
        return msg(Key::routing_busNotCreated, std::move(name), "", 1, Target::cubase,
                   std::move(values));
    };
    const auto route = [](std::string subject, std::string location, std::string cause,
                          Target target = Target::cubase) {
        return msg(Key::routing_notConnected, std::move(subject), std::move(location), 1, target,
                   {{"causedBy", std::move(cause)}});
    };
    struct Case {
        const char* name;
        std::vector<UserMessage> messages;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"routes fold into their bus",
         {route("Send 1", "Vox", "b1"), bus("Bus A", "b1"), route("Out", "", "b1")},
         {"routing.busNotCreated 1: Bus A (5.1) — Vox — Send 1; Out"}},
        {"earlier routes are kept first",
         {bus("Bus A", "b1", {{"affectedRoutes", "Gtr"}}), route("Send 1", "Vox", "b1")},
         {"routing.busNotCreated 1: Bus A (5.1) — Gtr; Vox — Send 1"}},
        {"a cause shared by two buses folds nothing",
         {bus("Bus A", "b1"), bus("Bus B", "b1"), route("Send 1", "Vox", "b1")},
         {"routing.notConnected 1: Vox — Send 1", "routing.busNotCreated 2: Bus A (5.1)",
          "routing.busNotCreated 2: Bus B (5.1)"}},
        {"another target's bus folds nothing",
         {bus("Bus A", "b1"), route("Send 1", "Vox", "b1", Target::nuendo)},
         {"routing.notConnected 1: Vox — Send 1", "routing.busNotCreated 1: Bus A (5.1)"}},
        {"an empty route text folds nothing",
         {bus("Bus A", "b1"), route("", "", "b1")},
         {"routing.notConnected 1:  — ", "routing.busNotCreated 1: Bus A (5.1)"}},
        {"a bus that cannot be presented takes no routes",
         {msg(Key::routing_busNotCreated, "Bus A", "", 1, Target::cubase, {{"causeID", "b1"}}),
          route("Send 1", "Vox", "b1")},
         {"routing.notConnected 1: Vox — Send 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(UserMessageHostProjection::project(c.messages)), c.lines);
    }
}

TEST(UserMessageHostProjection, SumsCountsPerPlace) {
    struct Case {
        const char* name;
        std::vector<UserMessage> messages;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"crossfades on one track",
         {msg(Key::clip_crossfadeDropped, "x", "Track 1", 2),
          msg(Key::clip_crossfadeDropped, "y", "Track 1", 3)},
         {"clip.crossfadeDropped 5: Track 1 — 5 crossfades"}},
        {"splits, sends and fades",
         {msg(Key::track_splitByWidth, "a", "T", 1), msg(Key::track_splitByWidth, "b", "T", 1),
          msg(Key::routing_sendPanSimplified, "a", "T", 2),
          msg(Key::routing_sendPanSimplified, "b", "T", 1),
          msg(Key::clip_fadesShortened, "a", "T", 1), msg(Key::clip_fadesShortened, "b", "T", 4)},
         {"routing.sendPanSimplified 3: T — 3 sends", "track.splitByWidth 2: T — 2 splits",
          "clip.fadesShortened 5: T — 5 fades"}},
        {"clips speak of clips",
         {msg(Key::clip_shortenedToMedia, "a", "T", 1),
          msg(Key::clip_shortenedToMedia, "b", "T", 1),
          msg(Key::clip_channelSelectionLost, "a", "U", 1),
          msg(Key::clip_channelSelectionLost, "b", "U", 2)},
         {"clip.shortenedToMedia 2: T — 2 clips", "clip.channelSelectionLost 3: U — 3 clips"}},
        {"a single message keeps its subject",
         {msg(Key::clip_crossfadeDropped, "x", "Track 1", 2)},
         {"clip.crossfadeDropped 2: x"}},
        {"different places stay apart",
         {msg(Key::clip_crossfadeDropped, "x", "Track 1", 1),
          msg(Key::clip_crossfadeDropped, "y", "Track 2", 1)},
         {"clip.crossfadeDropped 2: x", "clip.crossfadeDropped 2: y"}},
        {"no location, no folding",
         {msg(Key::clip_crossfadeDropped, "x", "", 1), msg(Key::clip_crossfadeDropped, "y", "", 1)},
         {"clip.crossfadeDropped 2: x", "clip.crossfadeDropped 2: y"}},
        {"repeated diagnostic occurrence is dropped",
         {msg(Key::track_splitByWidth, "a", "T", 1, Target::proTools,
              {{"diagnosticOccurrence", "d1"}}, 1),
          msg(Key::track_splitByWidth, "a", "T", 1, Target::proTools,
              {{"diagnosticOccurrence", "d1"}}, 2)},
         {"track.splitByWidth 1: T — a"}},
        {"distinct diagnostic occurrences fold",
         {msg(Key::track_splitByWidth, "a", "T", 1, Target::proTools,
              {{"diagnosticOccurrence", "d1"}}),
          msg(Key::track_splitByWidth, "a", "T", 1, Target::proTools,
              {{"diagnosticOccurrence", "d2"}})},
         {"track.splitByWidth 2: T — 2 splits"}},
        {"repeated fade is dropped",
         {msg(Key::clip_fadesShortened, "a", "T", 1, Target::proTools, {{"fadeIdentity", "f1"}}, 1),
          msg(Key::clip_fadesShortened, "a", "T", 1, Target::proTools, {{"fadeIdentity", "f1"}},
              2)},
         {"clip.fadesShortened 1: T — a"}},
        {"different fades fold",
         {msg(Key::clip_fadesShortened, "a", "T", 1, Target::proTools, {{"fadeIdentity", "f1"}}),
          msg(Key::clip_fadesShortened, "b", "T", 1, Target::proTools, {{"fadeIdentity", "f2"}})},
         {"clip.fadesShortened 2: T — 2 fades"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(UserMessageHostProjection::project(c.messages)), c.lines);
    }
}

TEST(UserMessageHostProjection, PlugInsPerTrackType) {
    const auto plugins = [](std::string location, std::int64_t count,
                            Target target = Target::proTools) {
        return msg(Key::plugin_trackTypeNotYet, "EQ", std::move(location), count, target,
                   {{"tracktype", "these"}});
    };
    struct Case {
        const char* name;
        std::vector<UserMessage> messages;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"summed per location",
         {plugins("Master", 1), plugins("Master", 2)},
         {"plugin.trackTypeNotYet 3: Master: 3 plug-ins"}},
        {"plural for one",
         {plugins("Master", 1)},
         {"plugin.trackTypeNotYet 1: Master: 1 plug-ins"}},
        {"locations apart",
         {plugins("Master", 1), plugins("VCA", 2), plugins("Master", 4)},
         {"plugin.trackTypeNotYet 7: Master: 5 plug-ins",
          "plugin.trackTypeNotYet 7: VCA: 2 plug-ins"}},
        {"targets apart",
         {plugins("Master", 1), plugins("Master", 2, Target::reaper)},
         {"plugin.trackTypeNotYet 2: Master: 2 plug-ins",
          "plugin.trackTypeNotYet 1: Master: 1 plug-ins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(UserMessageHostProjection::project(c.messages)), c.lines);
    }
}

// An error that can present a message but, this time, has none of its own.
class DecliningError final : public Error, public UserMessageProvidingError {
  public:
    DecliningError() : Error("declined") {}
    UserMessage userMessage() const override {
        return UserMessage(Key::internal_failed, "", "", 1, Target::proTools);
    }
    bool presentsUserMessage() const override { return false; }
};

TEST(UserMessageHostProjection, MessagesForErrors) {
    const UserMessageOutputConflict conflict({"a.wav"});
    const DecliningError declining;
    const std::runtime_error plain("boom");

    EXPECT_EQ(UserMessageHostProjection::userMessage(declining, Target::nuendo), std::nullopt);
    EXPECT_EQ(UserMessageHostProjection::userMessage(plain, Target::nuendo), std::nullopt);

    const std::optional<UserMessage> fromConflict =
        UserMessageHostProjection::userMessage(conflict, Target::reaper);
    ASSERT_TRUE(fromConflict.has_value());
    UserMessage expected = conflict.userMessage();
    expected.target = Target::reaper;
    EXPECT_EQ(*fromConflict, expected);

    EXPECT_EQ(UserMessageHostProjection::text(conflict, Target::reaper),
              "The output folder already contains files from the source session.\n\na.wav\n\n"
              "Choose another output folder, or select Link to source media.");
    EXPECT_EQ(UserMessageHostProjection::text(plain, Target::cubase), std::nullopt);
}

TEST(UserMessageHostProjection, TextOfOneMessage) {
    struct Case {
        const char* name;
        UserMessage message;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"explanation only", msg(Key::session_tooLong, ""),
         "The session is longer than 24 hours. Pro Tools sessions can't be longer, so everything "
         "after 24 hours was left out."},
        {"explanation, item and action", msg(Key::clip_reversed, "Clip", "Vox", 1, Target::reaper),
         "Reversed playback wasn't transferred.\n\nVox — Clip\n\nRender the reverse in REAPER "
         "before converting."},
        {"no key", msg(std::nullopt, "x"), std::nullopt},
        {"not covered", msg(Key::plugin_postFader, "EQ", "Vox"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserMessageHostProjection::text(c.message), c.text);
    }
}

}  // namespace
}  // namespace mavrelund
