#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPItemReadGuards.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"
#include "reaper/read/RPPItem.hpp"

namespace mavrelund {
namespace {

using RPPToQVXItemProjection::assemble;
using RPPToQVXItemProjection::AssemblyInputs;
using RPPToQVXItemProjection::Diagnostic;
using RPPToQVXItemProjection::Result;

// One import's pool and report for the registrations of inactive takes.
struct Import {
    PoolRegistry registry;
    RPPPreflightReport report;
    RPPToQVXItemProjection::MediaRegistration registration{&registry, &report, "Track"};

    Result run(const RPPItem& item, AssemblyInputs inputs = {}) {
        if (inputs.end == 0)
            inputs.end = static_cast<std::int64_t>(std::llround(item.length * 48000));
        inputs.sampleRate = 48000;
        inputs.sourceFile = "src";
        inputs.sourceLabel = "src";
        return assemble(item, inputs, registration);
    }
};

RPPItem audioItem() {
    RPPItem item;
    item.length = 2.0;
    item.sourceFile = "Audio/src.wav";
    return item;
}

TEST(RPPItemAssemblyTest, ChannelModes) {
    const struct {
        std::int64_t mode;
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> count;
        std::string message;
    } cases[] = {
        {3, std::nullopt, 1, ""},
        {4, 1, 1, ""},
        {66, 63, 1, ""},
        {67, std::nullopt, 2, ""},
        {68, 1, 2, ""},
        {130, 63, 2, ""},
        {0, std::nullopt, std::nullopt, ""},
        {1, std::nullopt, std::nullopt,
         "Reverse stereo (CHANMODE 1) dropped — needs Glue in Reaper before convert"},
        {2, std::nullopt, std::nullopt,
         "Mono downmix (CHANMODE 2) dropped — needs Glue in Reaper before convert"},
        {131, std::nullopt, std::nullopt,
         "Extended CHANMODE 131 not yet supported — using default channel mapping"},
        {-1, std::nullopt, std::nullopt,
         "Extended CHANMODE -1 not yet supported — using default channel mapping"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        RPPItem item = audioItem();
        item.chanMode = c.mode;
        Import import;
        const Result result = import.run(item);
        EXPECT_EQ(result.clip.chanSourceStart, c.start);
        EXPECT_EQ(result.clip.chanSourceCount, c.count);
        if (c.message.empty()) {
            EXPECT_TRUE(result.diagnostics.empty());
        } else {
            ASSERT_EQ(result.diagnostics.size(), 1u);
            EXPECT_EQ(
                result.diagnostics[0],
                (Diagnostic{"CHANMODE", c.message, UserMessageKey::clip_channelSelectionLost}));
        }
    }
}

TEST(RPPItemAssemblyTest, ItemVolume) {
    const struct {
        double volume;
        bool muted;
        std::optional<double> gain;
    } cases[] = {
        {0, true, std::nullopt},        {1e-6, true, std::nullopt}, {1.0005, false, std::nullopt},
        {2, false, 20 * std::log10(2)}, {1e6, false, 36.0},         {NAN, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        RPPItem item = audioItem();
        item.volume = c.volume;
        Import import;
        const Result result = import.run(item);
        EXPECT_EQ(result.clip.muted, c.muted);
        EXPECT_EQ(result.clip.gainDB, c.gain);
    }
}

TEST(RPPItemAssemblyTest, MeetingFadesAreClampedBelowTheMeetingPoint) {
    RPPItem item = audioItem();
    item.length = 1.0;
    item.fadeIn.time = 0.6;
    item.fadeOut.time = 0.6;
    item.fadeIn.curveType = 1.1;
    item.fadeOut.curveType = 3;
    Import import;
    AssemblyInputs inputs;
    inputs.exactTiming = true;
    const Result result = import.run(item, inputs);
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(result.diagnostics[0].category, "Overlapping fades");
    EXPECT_EQ(result.diagnostics[0].message,
              "Fade-in 0.600s + fade-out 0.600s leave no un-faded audio in the 1.000s clip — "
              "clamped to just under the meeting point 0.500s so the fades neither overlap nor "
              "touch.");
    EXPECT_FALSE(result.diagnostics[0].userMessageKey);
    ASSERT_EQ(result.clip.fades.size(), 2u);
    const QVXFade& in = result.clip.fades[0];
    const QVXFade& out = result.clip.fades[1];
    EXPECT_EQ(in.direction, "fade_in");
    EXPECT_EQ(in.duration, 23999);
    EXPECT_EQ(in.start, 0);
    EXPECT_EQ(in.curveSlope, "equal_power");
    EXPECT_EQ(in.shape, -1);
    EXPECT_EQ(out.direction, "fade_out");
    EXPECT_EQ(out.duration, 23999);
    EXPECT_EQ(out.start, 48000);
    EXPECT_EQ(out.shape, 2);  // family 3 on a fade-out
    EXPECT_EQ(out.rppFamily, 3);
    ASSERT_TRUE(out.exactDurationSamples);
    ASSERT_TRUE(result.clip.playbackFades);
    EXPECT_DOUBLE_EQ(result.clip.playbackFades->incoming, 0.6 * 48000);

    // A lone long fade is cut to the item; half a sample is no fade.
    RPPItem lone = audioItem();
    lone.length = 1.0;
    lone.fadeIn.time = 2.0;
    lone.fadeOut.time = 0.5 / 48000;
    const Result cut = import.run(lone);
    EXPECT_TRUE(cut.diagnostics.empty());
    ASSERT_EQ(cut.clip.fades.size(), 1u);
    EXPECT_EQ(cut.clip.fades[0].duration, 47999);
    EXPECT_FALSE(cut.clip.fades[0].exactDurationSamples);
    EXPECT_FALSE(cut.clip.playbackFades);
}

RPPTake take(const std::string& name, const std::string& guid = {}) {
    RPPTake t;
    t.name = name;
    t.guid = guid;
    t.sourceFile = "Audio/" + name + ".wav";
    return t;
}

TEST(RPPItemAssemblyTest, TakesBecomeAlternatives) {
    RPPItem item = audioItem();
    item.takes = {take("one", "{G1}"), take("two"), take("three")};
    item.activeTakeIndex = 1;
    item.takes[2].volume = 1.0005;
    Import import;
    AssemblyInputs inputs;
    inputs.start = 96000;
    inputs.end = 192000;
    inputs.projectDirectory = "/P";
    const Result result = import.run(item, inputs);
    ASSERT_TRUE(result.clip.alternatives);
    const auto& takes = result.clip.alternatives->takes;
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(result.clip.alternatives->activeTakeIndex, 1);
    EXPECT_EQ(takes[0].id, "item_96000_src/tk0");
    EXPECT_EQ(takes[2].id, "item_96000_src/tk2");
    EXPECT_EQ(takes[0].sourceToken, "{G1}");
    EXPECT_FALSE(takes[1].sourceToken);
    EXPECT_EQ(takes[0].origin, QVXIdentityOrigin::synthesized);
    EXPECT_EQ(takes[1].clip->name, "two");
    EXPECT_FALSE(takes[1].clip->alternatives);
    EXPECT_FALSE(takes[1].clip->tickPosition);
    EXPECT_EQ(takes[0].clip->sourceFile, "one");
    EXPECT_EQ(takes[0].clip->sourcePoolID, "rpp:path:/P/Audio/one.wav");
    EXPECT_EQ(takes[0].clip->start, 96000);
    ASSERT_TRUE(takes[2].clip->gainDB);
    EXPECT_NEAR(*takes[2].clip->gainDB, 0.0043, 1e-4);  // a take's threshold is 0.0001
    EXPECT_EQ(result.takeSourcePaths.at("one.wav"), "/P/Audio/one.wav");
    EXPECT_EQ(import.registry.poolFiles.size(), 2u);

    // With an item GUID, identities build on it; a first take that cannot play is skipped.
    item.iguid = "{IG}";
    item.takes[0].playRate = 0;
    Import second;
    const Result skipped = second.run(item, inputs);
    ASSERT_EQ(skipped.clip.alternatives->takes.size(), 2u);
    EXPECT_EQ(skipped.clip.alternatives->activeTakeIndex, 0);
    EXPECT_EQ(skipped.clip.alternatives->takes[0].id, "{IG}/tk1");
    EXPECT_EQ(skipped.clip.alternatives->takes[1].id, "{IG}/tk2");

    RPPItem single = audioItem();
    single.takes = {take("only")};
    EXPECT_FALSE(Import().run(single).clip.alternatives);
}

TEST(RPPItemAssemblyTest, ClipNames) {
    const struct {
        std::string name;
        std::string source;
        bool video;
        std::string expected;
    } cases[] = {
        {"Kick.wav", "x.wav", false, "Kick"},          {"Kick.WAV", "x.wav", false, "Kick"},
        {"", "C:\\Audio\\Vox.wav", false, "Vox"},      {"Take.v2", "x.wav", false, "Take.v2"},
        {"Scene.mov", "Scene.mov", true, "Scene.mov"}, {"", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "|" + c.source);
        RPPItem item = audioItem();
        item.name = c.name;
        item.sourceFile = c.source;
        AssemblyInputs inputs;
        inputs.isVideoItem = c.video;
        EXPECT_EQ(Import().run(item, inputs).clip.name, c.expected);
    }
}

TEST(RPPItemAssemblyTest, VideoCarriesNoRatePitchOrTakes) {
    RPPItem item = audioItem();
    item.isVideo = true;
    item.playRate = 2;
    item.pitchOffset = 3;
    item.hasStretchMarkers = true;
    item.stretchMarkers = {{0, 0, 0}, {1, 1, 0}};
    item.takes = {take("a"), take("b")};
    AssemblyInputs inputs;
    inputs.isVideoItem = true;
    const Result result = Import().run(item, inputs);
    EXPECT_EQ(result.clip.playRate, 1.0);
    EXPECT_EQ(result.clip.pitchSemis, 0.0);
    EXPECT_FALSE(result.clip.pitchState);
    EXPECT_FALSE(result.clip.stretchAlgorithm);
    EXPECT_FALSE(result.clip.sourceTimeCurve);
    EXPECT_FALSE(result.clip.alternatives);
    EXPECT_TRUE(result.diagnostics.empty());
}

TEST(RPPItemAssemblyTest, StretchMarkersWithASlopeAreReportedOnce) {
    RPPItem item = audioItem();
    item.hasStretchMarkers = true;
    item.stretchMarkers = {{0, 0, 0.5}, {1, 1, 0}};
    item.takes = {take("a"), take("b")};
    item.takes[0].hasStretchMarkers = true;
    item.takes[0].stretchMarkers = item.stretchMarkers;
    item.takes[1].hasStretchMarkers = true;
    item.takes[1].stretchMarkers = item.stretchMarkers;
    const Result result = Import().run(item);
    EXPECT_FALSE(result.clip.sourceTimeCurve);
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(result.diagnostics[0].category, "Stretch markers");
    EXPECT_EQ(result.diagnostics[0].userMessageKey, UserMessageKey::clip_stretch);
}

TEST(RPPItemAssemblyTest, TimebaseFromBeatMode) {
    const struct {
        std::optional<std::int64_t> beat;
        QVXTimebaseMode mode;
    } cases[] = {{std::nullopt, QVXTimebaseMode::inherit},
                 {0, QVXTimebaseMode::time},
                 {1, QVXTimebaseMode::beatsPositionLengthRate},
                 {2, QVXTimebaseMode::beatsPositionOnly},
                 {5, QVXTimebaseMode::inherit}};
    for (const auto& c : cases) {
        RPPItem item = audioItem();
        item.beatMode = c.beat;
        EXPECT_EQ(Import().run(item).clip.timebaseMode, c.mode);
    }
}

// Values that must become 64-bit integers and do not fit: that one setting is left out with
// a diagnostic and the clip stays.
TEST(RPPItemAssemblyTest, SettingsBeyondTheIntegerRangeAreLeftOut) {
    RPPItem snap = audioItem();
    snap.snapoffs = 1e300;
    const Result snapped = Import().run(snap);
    EXPECT_FALSE(snapped.clip.syncOffsetSamples);
    EXPECT_FALSE(snapped.clip.exactSyncOffsetSamples);
    ASSERT_EQ(snapped.diagnostics.size(), 1u);
    EXPECT_EQ(snapped.diagnostics[0].category, "Snap offset");

    RPPItem shape = audioItem();
    shape.fadeIn.time = 0.1;
    shape.fadeIn.curveType = 0;
    shape.fadeIn.shape = 1e300;
    shape.fadeOut.time = 0.1;
    shape.fadeOut.curveType = NAN;
    const Result shaped = Import().run(shape);
    ASSERT_EQ(shaped.clip.fades.size(), 2u);  // both fades stay
    EXPECT_EQ(shaped.clip.fades[0].shape, 0);
    EXPECT_EQ(shaped.clip.fades[0].curveSlope, "equal_gain");
    ASSERT_EQ(shaped.diagnostics.size(), 2u);
    EXPECT_EQ(shaped.diagnostics[0].category, "Clip fade");
    EXPECT_EQ(shaped.diagnostics[0].message,
              "Fade-in shape omitted — value exceeds the supported integer range");
    EXPECT_EQ(shaped.diagnostics[1].message,
              "Fade-out curve type omitted — value exceeds the supported integer range");
}

// A gain the item guard could not read is kept out of the clip and of its takes.
TEST(RPPItemAssemblyTest, UnreadableGainStaysOutAfterTheGuard) {
    RPPItem item = audioItem();
    item.volume = NAN;
    item.takes = {take("a"), take("b")};
    item.takes[1].volume = INFINITY;
    item.takeCount = 2;
    RPPPreflightReport guardReport;
    const auto guarded =
        RPPToQVXAdapter::guardItem(item, "Track", 48000, false, guardReport, 48000);
    ASSERT_TRUE(guarded);
    EXPECT_EQ(guardReport.entries.size(), 2u);
    const Result result = Import().run(*guarded);
    EXPECT_FALSE(result.clip.gainDB);
    EXPECT_FALSE(result.clip.muted);
    ASSERT_TRUE(result.clip.alternatives);
    ASSERT_EQ(result.clip.alternatives->takes.size(), 2u);
    for (const auto& t : result.clip.alternatives->takes)
        EXPECT_FALSE(t.clip->gainDB);
}

}  // namespace
}  // namespace mavrelund
