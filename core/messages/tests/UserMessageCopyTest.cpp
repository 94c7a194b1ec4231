#include "core/messages/UserMessageCopy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Section = UserMessageSection;
using Severity = UserMessageSeverity;

UserMessage message(UserMessageKey key, UserMessageTarget target = UserMessageTarget::proTools,
                    std::map<std::string, std::string> values = {}, std::int64_t count = 1,
                    std::string location = "") {
    return UserMessage(key, "Subject", std::move(location), count, target, std::nullopt, 0,
                       std::move(values));
}

TEST(UserMessageCopy, CatalogueHasOneEntryPerKey) {
    const auto& catalogue = UserMessageCopy::catalogue();
    EXPECT_EQ(catalogue.size(), 97u);
    for (const UserMessageKey key : allCases<UserMessageKey>()) {
        SCOPED_TRACE(std::string(dottedName(key)));
        ASSERT_TRUE(catalogue.contains(key));
        EXPECT_FALSE(catalogue.at(key).heading.empty());
        EXPECT_FALSE(catalogue.at(key).explanation.empty());
    }
}

TEST(UserMessageCopy, KeysWithoutItemLines) {
    const std::set<std::string> expected = {
        "read.failed",       "internal.failed",    "media.converted",
        "session.tooLong",   "session.panLaw",     "session.frameRate",
        "session.tempoRamp", "clip.silentPastEnd", "track.hiddenSkipped",
    };
    std::set<std::string> withoutItems;
    for (const auto& [key, copy] : UserMessageCopy::catalogue()) {
        if (copy.itemFormat.empty())
            withoutItems.emplace(dottedName(key));
    }
    EXPECT_EQ(withoutItems, expected);
}

TEST(UserMessageCopy, BlockersAreTheMustFixKeys) {
    for (const auto& [key, copy] : UserMessageCopy::catalogue()) {
        SCOPED_TRACE(std::string(dottedName(key)));
        EXPECT_EQ(copy.severity == Severity::blocker, copy.section == Section::mustFix);
    }
}

TEST(UserMessageCopy, CatalogueTextsAreExact) {
    // clang-format off
    const std::vector<std::pair<UserMessageKey, UserMessageCopy>> samples = {
        {UserMessageKey::read_failed,
         {"Failed",
          "Mavrelund couldn't read this session.",
          "",
          "Use Report a problem to send it to us.",
          Section::mustFix, Severity::blocker, 0}},
        {UserMessageKey::media_missing,
         {"Missing",
          "{N} media files aren't available on this computer. Their clips remain linked but offline until you relink the files.",
          "{subject}",
          "Relink them in {DAW}.",
          Section::files, Severity::loss, 5}},
        {UserMessageKey::plugin_tooManyInserts,
         {"Too many inserts",
          "{DAW} allows {insertlimit} plug-ins per track. The extra plug-ins were left out.",
          "{subject} on {location} (slot {slot})",
          "Move them to another track or an Aux.",
          Section::plugins, Severity::loss, 15}},
        {UserMessageKey::plugin_automationNotCarried,
         {"Automation not carried for some parameters",
          "These plug-ins, their settings and the rest of their automation were converted, except the automation of the parameters listed below.",
          "{subject} — {parameters} on {locations}",
          "",
          Section::plugins, Severity::loss, 22}},
        {UserMessageKey::plugin_parameterIdentityMismatch,
         {"Automation lane not carried",
          "This automation lane wasn't converted because its saved parameter ID and index disagree. The plug-in, its settings and other supported automation were converted.",
          "{subject} — parameter {parameter} on {location} (slot {slot})",
          "",
          Section::plugins, Severity::loss, 22}},
        {UserMessageKey::plugin_defaultSettings,
         {"Default settings",
          "These plug-ins were added with default settings — their settings couldn't be carried over.",
          "{subject} on {location} (slot {slot})",
          "Set them up again in {DAW}.",
          Section::plugins, Severity::loss, 20}},
        {UserMessageKey::session_panLaw,
         {"Pan law",
          "{DAW} has no {X} dB pan law, so the session uses {Y} dB. Tracks panned to the centre may sound slightly louder or quieter.",
          "",
          "",
          Section::worthALook, Severity::loss, 30}},
        {UserMessageKey::track_overlapsTrimmed,
         {"Overlaps trimmed",
          "{N} overlapping clips played at the same time in REAPER. “Trim overlapping clips” is on, so the top clip now cuts the one below.",
          "{location} — {subject}",
          "To keep simultaneous playback, untick “Trim overlapping clips”, enable “Create extra tracks for simultaneously sounding clips” and convert again.",
          Section::worthALook, Severity::loss, 42}},
        {UserMessageKey::track_overlapLanes,
         {"Overlap lanes",
          "In REAPER, clips on these tracks overlap and play at the same time. Pro Tools plays one clip at a time on a track, so the overlapping clips were moved to extra tracks named '‹track›_Lane02', … with the same routing, fader and pan.",
          "{location} — {subject}",
          "",
          Section::automatic, Severity::automatic, 69}},
        {UserMessageKey::track_splitByWidth,
         {"Split by width",
          "Tracks with clips of different channel widths were split into one track per width, named '‹track›_‹width›'.",
          "{location} — {subject}",
          "",
          Section::automatic, Severity::automatic, 70}},
        {UserMessageKey::clip_unstretched,
         {"Time-stretched clips",
          "These clips were placed at the same start without time-stretch, so their durations changed. Their original fade lengths were kept; fade or crossfade timing that needs review is marked below.",
          "{location} — {subject}{detail}",
          "",
          Section::worthALook, Severity::loss, 46}},
        {UserMessageKey::clip_silentPastEnd,
         {"Silent clips left out",
          "{N} clips that played only silence past the end of their audio file were left out",
          "",
          "",
          Section::automatic, Severity::automatic, 75}},
        {UserMessageKey::clip_fadeApproximated,
         {"Fade shape changed",
          "Mavrelund used an approximation for these fade curves.",
          "{location} — {subject}",
          "Check the fade shapes in {DAW}.",
          Section::worthALook, Severity::loss, 97}},
        {UserMessageKey::routing_busNotCreated,
         {"Bus not created",
          "Mavrelund couldn't create these buses in {DAW}.",
          "{subject} ({format})",
          "Create the buses in {DAW} and reconnect the tracks that use them.",
          Section::worthALook, Severity::loss, 91}},
        {UserMessageKey::source_partNotRead,
         {"Not converted",
          "Some parts of the source session couldn't be converted, so they are not in the new session.",
          "{location} — {subject}",
          "Use Report a problem so we can fix it.",
          Section::worthALook, Severity::loss, 90}},
        {UserMessageKey::track_formatChanged,
         {"Track format changed",
          "These group tracks couldn't be connected in their channel format, so they were created as stereo.",
          "{location} — {subject}",
          "",
          Section::worthALook, Severity::loss, 96}},
        {UserMessageKey::track_samplerAsInstrument,
         {"Sampler as instrument",
          "{DAW} has no Sampler tracks, so these became {instrumenttype} tracks with their MIDI. Load the sample into an instrument plug-in.",
          "{location} — {subject}",
          "",
          Section::automatic, Severity::automatic, 78}},
    };
    // clang-format on
    for (const auto& [key, expected] : samples) {
        SCOPED_TRACE(std::string(dottedName(key)));
        EXPECT_EQ(UserMessageCopy::catalogue().at(key), expected);
    }
}

TEST(UserMessageCopy, VariantRules) {
    using Key = UserMessageKey;
    using Target = UserMessageTarget;
    struct Case {
        const char* name;
        UserMessage message;
        const char* heading;
        const char* explanation;
        const char* itemFormat;
        const char* action;
        int variant;
    };
    const std::vector<Case> cases = {
        {"multi-mono channels",
         message(Key::plugin_multiMono, Target::reaper,
                 {{"reasonDetail", "true"}, {"reasonCode", "multiMonoChannelsUnsupported"}}),
         "Multi mono",
         "This multi-mono plug-in can't run at this track's channel width in {DAW}, so it was "
         "left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"multi-mono state law",
         message(Key::plugin_multiMono, Target::reaper,
                 {{"reasonDetail", "true"}, {"reasonCode", "multiMonoStateLawUnproven"}}),
         "Multi mono",
         "This multi-mono plug-in's settings can't be transferred reliably to {DAW} yet, so it "
         "was left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"multi-mono unlinked",
         message(Key::plugin_multiMono, Target::reaper,
                 {{"reasonDetail", "true"}, {"reasonCode", "multiMonoUnlinked"}}),
         "Multi mono",
         "This multi-mono plug-in uses different settings per channel, which can't be "
         "transferred to {DAW} yet, so it was left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"multi-mono other code",
         message(Key::plugin_multiMono, Target::reaper,
                 {{"reasonDetail", "true"}, {"reasonCode", "multiMonoParameterUnmatched"}}),
         "Multi mono",
         "These multi-mono plug-ins' channel layouts or settings can't be transferred to {DAW} "
         "yet, so they were left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"multi-mono without detail marker",
         message(Key::plugin_multiMono, Target::reaper, {{"reasonCode", "multiMonoUnlinked"}}),
         "Multi mono",
         "These multi-mono plug-ins' channel layouts or settings can't be transferred to {DAW} "
         "yet, so they were left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"multi-mono marker not exactly true",
         message(Key::plugin_multiMono, Target::reaper,
                 {{"reasonDetail", "TRUE"}, {"reasonCode", "multiMonoUnlinked"}}),
         "Multi mono",
         "These multi-mono plug-ins' channel layouts or settings can't be transferred to {DAW} "
         "yet, so they were left out.",
         "{subject} on {location} (slot {slot})", "", 0},
        {"automation start",
         message(Key::plugin_automationNotCarried, Target::cubase,
                 {{"automationStartApproximated", "true"}}),
         "Automation start value",
         "The automation value at the project start was approximated. Later points were kept.",
         "{subject} — {parameter} on {location} (slot {slot})", "", 1},
        {"group limit", message(Key::track_vca, Target::proTools, {{"groupLimit", "104"}}),
         "Groups",
         "Pro Tools allows at most 104 groups, so these groups were not created. Their tracks "
         "were converted.",
         "{subject}", "", 1},
        {"group limit for REAPER", message(Key::track_vca, Target::reaper, {{"groupLimit", "104"}}),
         "VCA settings", "Some VCA settings couldn't be transferred to {DAW}.",
         "{location} — {subject}", "Review the listed VCA settings in {DAW}.", 0},
        {"group limit other number",
         message(Key::track_vca, Target::proTools, {{"groupLimit", "105"}}), "VCA settings",
         "Some VCA settings couldn't be transferred to {DAW}.", "{location} — {subject}",
         "Review the listed VCA settings in {DAW}.", 0},
        {"VCA mute Nuendo", message(Key::track_vca, Target::nuendo, {{"targetLimit", "vcaMute"}}),
         "VCA mute", "{DAW} VCA faders have no mute, so the VCA mute was not transferred.",
         "{location} — {subject}", "", 2},
        {"VCA mute Pro Tools",
         message(Key::track_vca, Target::proTools, {{"targetLimit", "vcaMute"}}), "VCA settings",
         "Some VCA settings couldn't be transferred to {DAW}.", "{location} — {subject}",
         "Review the listed VCA settings in {DAW}.", 0},
        {"frame rate fallback",
         message(Key::session_frameRate, Target::reaper, {{"targetRateFallback", "true"}}),
         "Frame rate", "{DAW} has no {sourcefps} frame rate, so the session uses {fps}.", "",
         "Set the frame rate in {DAW}.", 1},
        {"frame rate", message(Key::session_frameRate, Target::reaper), "Frame rate",
         "The source frame rate couldn't be read, so the session uses {DAW}'s default ({fps}).", "",
         "Set the frame rate in {DAW}.", 0},
        {"one missing file", message(Key::media_missing, Target::reaper, {}, 1), "Missing",
         "1 media file isn't available on this computer. Its clips remain linked but offline "
         "until you relink the file.",
         "{subject}", "Relink it in {DAW}.", 0},
        {"two missing files", message(Key::media_missing, Target::reaper, {}, 2), "Missing",
         "{N} media files aren't available on this computer. Their clips remain linked but "
         "offline until you relink the files.",
         "{subject}", "Relink them in {DAW}.", 0},
        {"covered clips kept on Cubase",
         message(Key::clip_coveredOverlapRemoved, Target::cubase, {{"keptUnder", "true"}}),
         "Covered clips kept underneath",
         "These clips sounded in REAPER but are fully covered by another clip. Extra overlap "
         "tracks are off, so they are kept underneath and no longer sound.",
         "{location} — {subject}",
         "To keep these clips sounding, untick “Trim overlapping clips”, enable “Create extra "
         "tracks for simultaneously sounding clips” and convert again.",
         0},
        {"covered clips on Pro Tools",
         message(Key::clip_coveredOverlapRemoved, Target::proTools, {{"keptUnder", "true"}}),
         "Overlapping clips not written",
         "These overlapping clips were not written. Extra overlap tracks are off.",
         "{location} — {subject}",
         "To retain these clips, untick “Trim overlapping clips”, enable “Create extra tracks "
         "for simultaneously sounding clips” and convert again.",
         0},
        {"numeric read failure",
         message(Key::read_failed, Target::proTools, {{"numericReadFailure", "true"}}), "Failed",
         "Mavrelund couldn't read this session.", "{subject}",
         "Check the affected track or item in REAPER, correct the value, save the project, and "
         "try again.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UserMessageCopy> copy = UserMessageCopy::copy(c.message);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->heading, c.heading);
        EXPECT_EQ(copy->explanation, c.explanation);
        EXPECT_EQ(copy->itemFormat, c.itemFormat);
        EXPECT_EQ(copy->action, c.action);
        // Variants keep the placement of their key.
        const UserMessageCopy& base = UserMessageCopy::catalogue().at(*c.message.key);
        EXPECT_EQ(copy->section, base.section);
        EXPECT_EQ(copy->severity, base.severity);
        EXPECT_EQ(copy->order, base.order);
        EXPECT_EQ(UserMessageCopy::variant(c.message), c.variant);
    }
}

TEST(UserMessageCopy, NoCopyWithoutKey) {
    const UserMessage keyless(std::nullopt, "x", "", 1, UserMessageTarget::proTools);
    EXPECT_EQ(UserMessageCopy::copy(keyless), std::nullopt);
    EXPECT_EQ(UserMessageCopy::variant(keyless), 0);
}

TEST(UserMessageCopy, NumericReadFailureCopy) {
    const UserMessageCopy& copy = UserMessageCopy::numericReadFailure();
    EXPECT_EQ(copy.section, Section::mustFix);
    EXPECT_EQ(copy.severity, Severity::blocker);
    EXPECT_EQ(copy.order, 0);
    EXPECT_EQ(copy.itemFormat, "{subject}");
}

TEST(UserMessageCopy, PresentationAreas) {
    using Key = UserMessageKey;
    struct Case {
        const char* name;
        UserMessage message;
        const char* area;
    };
    const std::vector<Case> cases = {
        {"no key", UserMessage(std::nullopt, "", "", 1, UserMessageTarget::proTools),
         "Source structure"},
        {"part with location",
         message(Key::source_partNotRead, UserMessageTarget::proTools, {}, 1, "Markers"),
         "{location}"},
        {"part without location", message(Key::source_partNotRead), "Source structure"},
        {"item fx", message(Key::clip_itemFx), "Plug-ins"},
        {"plug-in", message(Key::plugin_postFader), "Plug-ins"},
        {"missing media", message(Key::media_missing), "Files"},
        {"frame rate", message(Key::session_frameRate), "Timing"},
        {"track pan law", message(Key::session_trackPanLaw), "Panning"},
        {"send pan", message(Key::routing_sendPanSimplified), "Panning"},
        {"video", message(Key::clip_videoNotPlaced), "Video"},
        {"fades", message(Key::clip_fadesShortened), "Fades"},
        {"clip gain", message(Key::clip_gainNotWritten), "Clip gain"},
        {"crossfades", message(Key::clip_crossfadeDropped), "Crossfades"},
        {"bus", message(Key::routing_busNotCreated), "Routing"},
        {"hardware outputs", message(Key::routing_hardwareOutputs), "Outputs"},
        {"master heading", message(Key::track_master), "Master"},
        {"variant heading",
         message(Key::track_vca, UserMessageTarget::proTools, {{"groupLimit", "104"}}), "Groups"},
        {"covered clips variant heading",
         message(Key::clip_coveredOverlapRemoved, UserMessageTarget::nuendo,
                 {{"keptUnder", "true"}}),
         "Covered clips kept underneath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserMessageCopy::presentationArea(c.message), c.area);
    }
}

TEST(UserMessageCopy, MissingMediaNote) {
    struct Case {
        std::int64_t count;
        const char* application;
        const char* note;
    };
    const std::vector<Case> cases = {
        {3, "Pro Tools",
         "3 media files aren't available on this computer. Their clips remain linked but "
         "offline until you relink the files. Relink them in Pro Tools."},
        {1, "REAPER",
         "1 media file isn't available on this computer. Its clips remain linked but offline "
         "until you relink the file. Relink it in REAPER."},
        {0, "Pro Tools", ""},
        {-2, "Pro Tools", ""},
        {2, "{N}",
         "2 media files aren't available on this computer. Their clips remain linked "
         "but offline until you relink the files. Relink them in {N}."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(UserMessageCopy::missingMediaNote(c.count, c.application), c.note);
    }
}

}  // namespace
}  // namespace mavrelund
