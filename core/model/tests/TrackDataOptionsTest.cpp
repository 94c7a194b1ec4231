#include "core/model/TrackDataOptions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace mavrelund {
namespace {

// Every boolean switch by its field label.
std::map<std::string, bool> flagsOf(const TrackDataOptions& options) {
    std::map<std::string, bool> flags;
    forEachField(options, [&flags](std::string_view label, const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>)
            flags[std::string(label)] = value;
    });
    return flags;
}

std::set<std::string> labelsThatDiffer(const TrackDataOptions& a, const TrackDataOptions& b) {
    const auto flagsA = flagsOf(a);
    const auto flagsB = flagsOf(b);
    std::set<std::string> differing;
    for (const auto& [label, value] : flagsA) {
        if (flagsB.at(label) != value)
            differing.insert(label);
    }
    return differing;
}

TEST(TrackDataOptions, EmptySwitchDictionaryGivesTheDefaults) {
    const TrackDataOptions options = TrackDataOptions::fromSwitches({});
    EXPECT_EQ(options, TrackDataOptions{});
    EXPECT_EQ(fieldCountOf<TrackDataOptions>, 34u);
    std::set<std::string> off;
    for (const auto& [label, value] : flagsOf(options)) {
        if (!value)
            off.insert(label);
    }
    EXPECT_EQ(off,
              (std::set<std::string>{"unusedPoolItems", "skipHiddenTracks", "skipInactiveTracks",
                                     "skipMutedTracks", "monoCenterLFEParentSend",
                                     "createExtraTracksForOverlappingClips"}));
    EXPECT_EQ(flagsOf(options).size(), 32u);
    EXPECT_EQ(options.alternativesProjection, AlternativesProjection::versionsToPlaylists);
    EXPECT_TRUE(options.excludedTrackIDs.empty());
}

TEST(TrackDataOptions, EachSwitchKeyChangesExactlyItsOwnField) {
    const TrackDataOptions defaults;
    const std::set<std::string> notSwitchedAlone = {
        "mainRoutingAssignments", "sendRoutingAssignments",
        // Stays off while trimming is on by default; covered with trimming below.
        "createExtraTracksForOverlappingClips"};
    std::size_t keyed = 0;
    for (const auto& [label, value] : flagsOf(defaults)) {
        if (notSwitchedAlone.contains(label))
            continue;
        SCOPED_TRACE(label);
        ++keyed;
        const auto options = TrackDataOptions::fromSwitches({{label, !value}});
        EXPECT_EQ(labelsThatDiffer(options, defaults), std::set<std::string>{label});
        // Passing the default value changes nothing.
        EXPECT_EQ(TrackDataOptions::fromSwitches({{label, value}}), defaults);
    }
    EXPECT_EQ(keyed, 29u);
}

TEST(TrackDataOptions, SwitchDictionaryRules) {
    struct Case {
        const char* name;
        std::map<std::string, bool> switches;
        AlternativesProjection projection;
        bool trim;
        bool extra;
    };
    const auto versions = AlternativesProjection::versionsToPlaylists;
    const std::vector<Case> cases = {
        {"routing keys have no effect",
         {{"mainRoutingAssignments", false}, {"sendRoutingAssignments", false}},
         versions,
         true,
         false},
        {"trimming wins over extra tracks",
         {{"trimOverlappingClips", true}, {"createExtraTracksForOverlappingClips", true}},
         versions,
         true,
         false},
        {"extra tracks alone keep default trimming",
         {{"createExtraTracksForOverlappingClips", true}},
         versions,
         true,
         false},
        {"extra tracks without trimming",
         {{"trimOverlappingClips", false}, {"createExtraTracksForOverlappingClips", true}},
         versions,
         false,
         true},
        {"takes to tracks",
         {{"takesToTracks", true}},
         AlternativesProjection::takesToPlaylists,
         true,
         false},
        {"alternatives off wins over takes to tracks",
         {{"takesToTracks", true}, {"alternativesOff", true}},
         AlternativesProjection::off,
         true,
         false},
        {"alternatives off alone",
         {{"alternativesOff", true}},
         AlternativesProjection::off,
         true,
         false},
        {"false alternative keys change nothing",
         {{"takesToTracks", false}, {"alternativesOff", false}},
         versions,
         true,
         false},
        {"keys match case-sensitively",
         {{"TrimOverlappingClips", false}, {"AlternativesOff", true}, {"takestotracks", true}},
         versions,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = TrackDataOptions::fromSwitches(c.switches);
        EXPECT_EQ(options.alternativesProjection, c.projection);
        EXPECT_EQ(options.getTrimOverlappingClips(), c.trim);
        EXPECT_EQ(options.getCreateExtraTracksForOverlappingClips(), c.extra);
        EXPECT_TRUE(options.mainRoutingAssignments);
        EXPECT_TRUE(options.sendRoutingAssignments);
    }
    // A wrongly cased key leaves every switch at its default.
    EXPECT_EQ(TrackDataOptions::fromSwitches({{"ClipGain", false}}), TrackDataOptions{});
}

// The switch initializer's boolean parameters in order, by the field each one sets (empty
// for the two routing parameters, which are disregarded).
constexpr std::array<const char*, 28> kInitializerFlags = {"clipsAndMedia",
                                                           "unusedPoolItems",
                                                           "clipGain",
                                                           "clipMute",
                                                           "fadeSettings",
                                                           "mainVolumeAutomation",
                                                           "mainPanAutomation",
                                                           "mainMuteAutomation",
                                                           "",
                                                           "sendVolumeAutomation",
                                                           "sendPanAutomation",
                                                           "sendMuteAutomation",
                                                           "",
                                                           "clipColors",
                                                           "trackColors",
                                                           "trackNotes",
                                                           "soloState",
                                                           "soloSafe",
                                                           "skipHiddenTracks",
                                                           "skipInactiveTracks",
                                                           "skipMutedTracks",
                                                           "hardwareOutputBuses",
                                                           "playlists",
                                                           "playlistsFromLanes",
                                                           "playlistsFromTakes",
                                                           "trackMarkers",
                                                           "tempoMapAndTimeSignature",
                                                           "routingFolderNesting"};

TrackDataOptions initialized(const std::array<bool, 28>& f, AlternativesProjection projection,
                             TrackDataOverlapControls overlap) {
    return TrackDataOptions(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                            f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20],
                            f[21], f[22], f[23], f[24], projection, f[25], f[26], f[27], overlap);
}

TEST(TrackDataOptions, SwitchInitializerSetsEachParameterIntoItsField) {
    const std::set<std::string> alwaysOn = {"mainRoutingAssignments", "sendRoutingAssignments",
                                            "busColorsFromInput"};
    for (std::size_t i = 0; i < kInitializerFlags.size(); ++i) {
        SCOPED_TRACE(i);
        std::array<bool, 28> flags{};
        flags[i] = true;
        const auto options =
            initialized(flags, AlternativesProjection::off, TrackDataOverlapControls{});
        std::set<std::string> on;
        for (const auto& [label, value] : flagsOf(options)) {
            if (value)
                on.insert(label);
        }
        std::set<std::string> expected = alwaysOn;
        if (*kInitializerFlags[i] != '\0')
            expected.insert(kInitializerFlags[i]);
        EXPECT_EQ(on, expected);
        EXPECT_EQ(options.alternativesProjection, AlternativesProjection::off);
        EXPECT_TRUE(options.excludedTrackIDs.empty());
    }
}

TEST(TrackDataOptions, SwitchInitializerKeepsTheOverlapRule) {
    struct Case {
        TrackDataOverlapControls choice;
        bool trim;
        bool extra;
    };
    const std::vector<Case> cases = {
        {{false, false}, false, false},
        {{true, false}, true, false},
        {{false, true}, false, true},
        {{true, true}, true, false},
    };
    std::array<bool, 28> allOn;
    allOn.fill(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice.trim << c.choice.extra);
        const auto options = initialized(allOn, AlternativesProjection::takesToPlaylists, c.choice);
        EXPECT_EQ(options.getTrimOverlappingClips(), c.trim);
        EXPECT_EQ(options.getCreateExtraTracksForOverlappingClips(), c.extra);
        EXPECT_FALSE(options.monoCenterLFEParentSend);
    }
}

TEST(TrackDataOptions, OverlapSettersNeverTurnBothOn) {
    enum class Step { trimOn, trimOff, extraOn, extraOff };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool trim;
        bool extra;
    };
    const std::vector<Case> cases = {
        {"extra refused while trimming", {Step::extraOn}, true, false},
        {"turning trimming off does not bring extra back",
         {Step::extraOn, Step::trimOff},
         false,
         false},
        {"extra after trimming off", {Step::trimOff, Step::extraOn}, false, true},
        {"trimming on turns extra off", {Step::trimOff, Step::extraOn, Step::trimOn}, true, false},
        {"trimming off leaves extra alone",
         {Step::trimOff, Step::extraOn, Step::trimOff},
         false,
         true},
        {"extra off", {Step::trimOff, Step::extraOn, Step::extraOff}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackDataOptions options;
        for (const Step step : c.steps) {
            switch (step) {
                case Step::trimOn:
                    options.setTrimOverlappingClips(true);
                    break;
                case Step::trimOff:
                    options.setTrimOverlappingClips(false);
                    break;
                case Step::extraOn:
                    options.setCreateExtraTracksForOverlappingClips(true);
                    break;
                case Step::extraOff:
                    options.setCreateExtraTracksForOverlappingClips(false);
                    break;
            }
        }
        EXPECT_EQ(options.getTrimOverlappingClips(), c.trim);
        EXPECT_EQ(options.getCreateExtraTracksForOverlappingClips(), c.extra);
    }
}

TEST(TrackDataOptions, OverlapControlsOfFormatPairs) {
    struct Case {
        std::optional<DAWFormat> source;
        DAWFormat target;
        bool trim;
        bool extra;
    };
    const auto ptx = DAWFormat::ptx, rpp = DAWFormat::rpp, cpr = DAWFormat::cpr,
               npr = DAWFormat::npr;
    const std::vector<Case> cases = {
        {rpp, ptx, true, true},
        {rpp, cpr, true, true},
        {rpp, npr, true, true},
        {cpr, ptx, true, true},
        {npr, ptx, true, true},
        {ptx, rpp, true, false},
        {cpr, rpp, true, false},
        {npr, rpp, true, false},
        {ptx, ptx, true, false},
        {ptx, cpr, true, false},
        {ptx, npr, true, false},
        {rpp, rpp, false, false},
        {cpr, npr, false, false},
        {npr, cpr, false, false},
        {cpr, cpr, false, false},
        {npr, npr, false, false},
        {std::nullopt, rpp, false, false},
        {std::nullopt, ptx, false, false},
        {std::nullopt, cpr, false, false},
        {std::nullopt, npr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source ? toRaw(*c.source) : "<unknown>") + " -> " +
                     std::string(toRaw(c.target)));
        EXPECT_EQ(TrackDataOverlapControls::available(c.source, c.target),
                  (TrackDataOverlapControls{c.trim, c.extra}));
    }
}

TEST(TrackDataOptions, EffectiveOptionsNarrowOnlyTheOverlapSwitches) {
    struct Case {
        const char* name;
        std::optional<DAWFormat> source;
        DAWFormat target;
        bool trim;
        bool extra;
        bool expectedTrim;
        bool expectedExtra;
    };
    const auto ptx = DAWFormat::ptx, rpp = DAWFormat::rpp, cpr = DAWFormat::cpr,
               npr = DAWFormat::npr;
    const std::vector<Case> cases = {
        {"both offered, extra kept", rpp, ptx, false, true, false, true},
        {"both offered, trimming kept", rpp, ptx, true, false, true, false},
        {"trimming only, extra dropped", ptx, rpp, false, true, false, false},
        {"trimming only, trimming kept", ptx, rpp, true, false, true, false},
        {"neither offered", rpp, rpp, true, false, false, false},
        {"neither offered, extra dropped", cpr, npr, false, true, false, false},
        {"unknown source, trimming dropped", std::nullopt, ptx, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackDataOptions options;
        options.clipGain = false;
        options.excludedTrackIDs.insert(TextKey("track-1"));
        options.alternativesProjection = AlternativesProjection::off;
        options.setTrimOverlappingClips(c.trim);
        options.setCreateExtraTracksForOverlappingClips(c.extra);
        const TrackDataOptions narrowed = options.effective(c.source, c.target);
        EXPECT_EQ(narrowed.getTrimOverlappingClips(), c.expectedTrim);
        EXPECT_EQ(narrowed.getCreateExtraTracksForOverlappingClips(), c.expectedExtra);

        TrackDataOptions rest = narrowed;
        rest.setTrimOverlappingClips(c.trim);
        rest.setCreateExtraTracksForOverlappingClips(c.extra);
        EXPECT_EQ(rest, options);
    }
}

TEST(TrackDataOptions, OptionsJSON) {
    using ErrorCase = TrackDataOptionsError::Case;
    TrackDataOptions noClipGain;
    noClipGain.clipGain = false;
    TrackDataOptions takes;
    takes.alternativesProjection = AlternativesProjection::takesToPlaylists;
    takes.skipMutedTracks = true;

    struct Case {
        const char* name;
        std::string json;
        std::optional<TrackDataOptions> expected;
        std::optional<ErrorCase> error;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"empty object gives the defaults", "{}", TrackDataOptions{}, std::nullopt, ""},
        {"known switch", R"({"clipGain": false})", noClipGain, std::nullopt, ""},
        {"unknown keys are ignored", R"({"clipGain": false, "frobnicate": true})", noClipGain,
         std::nullopt, ""},
        {"several switches", " {\"takesToTracks\":true,\n\"skipMutedTracks\":true} ", takes,
         std::nullopt, ""},
        {"a repeated key takes its last value", R"({"clipGain": true, "clipGain": false})",
         noClipGain, std::nullopt, ""},
        {"empty text", "", std::nullopt, ErrorCase::invalidJSON, ""},
        {"truncated object", R"({"clipGain": false)", std::nullopt, ErrorCase::invalidJSON, ""},
        {"text after the object", R"({} {})", std::nullopt, ErrorCase::invalidJSON, ""},
        {"invalid UTF-8", "{\"clip\xFFGain\": true}", std::nullopt, ErrorCase::invalidJSON, ""},
        {"array", R"([{"clipGain": false}])", std::nullopt, ErrorCase::notAnObject, ""},
        {"bare boolean", "true", std::nullopt, ErrorCase::notAnObject, ""},
        {"null document", "null", std::nullopt, ErrorCase::notAnObject, ""},
        {"string value", R"({"clipGain": "false"})", std::nullopt, ErrorCase::notABoolean,
         "clipGain"},
        {"number value", R"({"clipGain": 0})", std::nullopt, ErrorCase::notABoolean, "clipGain"},
        {"null value", R"({"trimOverlappingClips": null})", std::nullopt, ErrorCase::notABoolean,
         "trimOverlappingClips"},
        {"non-boolean under an unknown key", R"({"clipGain": false, "note": "x"})", std::nullopt,
         ErrorCase::notABoolean, "note"},
        {"nested object", R"({"trackData": {"clipGain": false}})", std::nullopt,
         ErrorCase::notABoolean, "trackData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto options = TrackDataOptions::fromOptionsJSON(c.json);
            ASSERT_TRUE(c.expected.has_value()) << "no error";
            EXPECT_EQ(options, *c.expected);
        } catch (const TrackDataOptionsError& error) {
            ASSERT_TRUE(c.error.has_value()) << error.what();
            EXPECT_EQ(error.errorCase(), *c.error);
            EXPECT_EQ(error.key(), c.key);
            if (!c.key.empty()) {
                EXPECT_NE(std::string(error.what()).find("\"" + c.key + "\""), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace mavrelund
