#include "core/qvxjson/QVXJSONCodec.hpp"

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

std::string text(const JSONValue& value) {
    return JSONWriter::write(value);
}

JSONObject object(std::string_view json) {
    return *JSONReader::parse(json).getObject();
}

// The clip object a document holds once read and written again, without "start" and "end".
std::string rewritten(std::string_view json) {
    JSONObject written = Codec::encodeNestedClip(Codec::decodeNestedClip(object(json)));
    written.erase("start");
    written.erase("end");
    return text(written);
}

struct Case {
    const char* name;
    const char* document;
    const char* expected;
};

void expectRewrites(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecClip, TheEmptyClipIsItsPlacementAlone) {
    const QVXNestedClip empty = Codec::decodeNestedClip(JSONObject{});
    EXPECT_EQ(empty, QVXNestedClip());
    EXPECT_EQ(empty.playRate, 1.0);
    EXPECT_EQ(text(Codec::encodeNestedClip(empty)), R"({"end":0,"start":0})");
}

TEST(QVXJSONCodecClip, DefaultsAreNotWrittenAndOtherValuesAre) {
    const Case cases[] = {
        {"defaults stated",
         R"({"sourceIn":0,"muted":false,"loop":false,"preservePitch":false,)"
         R"("playRate":1,"pitchSemis":0,"clipPan":0,"fades":[]})",
         R"({})"},
        {"values",
         R"({"sourceIn":-5,"muted":1,"loop":true,"preservePitch":2,"playRate":0.5,)"
         R"("pitchSemis":-12,"clipPan":0.25})",
         R"({"clipPan":0.25,"loop":true,"muted":true,"pitchSemis":-12,"playRate":0.5,)"
         R"("preservePitch":true,"sourceIn":-5})"},
        {"silence", R"({"gainDB":"-inf"})", R"({"gainDB":"-inf"})"},
        {"other gain texts", R"({"gainDB":"-INF"})", R"({})"},
        {"a gain", R"({"gainDB":-6.02})", R"({"gainDB":-6.02})"},
        {"clamped colour", R"({"color":[300,-5,128]})", R"({"color":[255,0,128]})"},
        {"a colour of two", R"({"color":[1,2]})", R"({})"},
        {"a colour with text", R"({"color":[1,2,"3"]})", R"({})"},
        {"raw values match exactly",
         R"({"timebaseMode":"Time","overlapMode":"alwaysmix","colorIntent":"sourceDefault"})",
         R"({"colorIntent":"sourceDefault"})"},
        {"musical mode from 1", R"({"steinbergMusicalMode":1})",
         R"({"steinbergMusicalMode":true})"},
        {"musical mode from 2", R"({"steinbergMusicalMode":2})", R"({})"},
        {"empty lists that are optional stay",
         R"({"gainBreakpoints":[],"exactGainBreakpoints":[],"rppFadeInFields":[]})",
         R"({"exactGainBreakpoints":[],"gainBreakpoints":[],"rppFadeInFields":[]})"},
        {"number lists with text",
         R"({"rppFadeInFields":[1,"x"],"rppPlayRateFields":[-1,0,0.0025]})",
         R"({"rppPlayRateFields":[-1,0,0.0025]})"},
        {"fractional integers", R"({"syncOffsetSamples":12.9,"tickPosition":-3.5})",
         R"({"syncOffsetSamples":12,"tickPosition":-3})"},
    };
    expectRewrites(cases);
    EXPECT_EQ(Codec::decodeNestedClip(object(R"({"gainDB":"-inf"})")).gainDB,
              -std::numeric_limits<double>::infinity());
}

TEST(QVXJSONCodecClip, AssemblyAndAuthoredWindow) {
    const Case cases[] = {
        {"an empty assembly", R"({"assembly":{}})",
         R"({"assembly":{"end":0,"gainDB":0,"id":"","memberCount":0,"memberIndex":0,"start":0}})"},
        {"an assembly gain text reads as 0", R"({"assembly":{"id":"a","gainDB":"-INF"}})",
         R"({"assembly":{"end":0,"gainDB":0,"id":"a","memberCount":0,"memberIndex":0,"start":0}})"},
        {"an assembly in silence",
         R"({"assembly":{"id":"a","gainDB":"-inf","gainBreakpoints":[[0,-3]]}})",
         R"({"assembly":{"end":0,"gainBreakpoints":[[0,-3]],"gainDB":"-inf","id":"a",)"
         R"("memberCount":0,"memberIndex":0,"start":0}})"},
        {"a window without a layer", R"({"authoredWindow":{"start":0,"end":10,"sourceIn":0}})",
         R"({})"},
        {"a window with an empty fade list",
         R"({"authoredWindow":{"start":0,"end":10,"sourceIn":5,"layer":1,"fades":[]}})",
         R"({"authoredWindow":{"end":10,"fades":[],"layer":1,"sourceIn":5,"start":0}})"},
        {"a window fade list with a number",
         R"({"authoredWindow":{"start":0,"end":10,"sourceIn":5,"layer":1,"fades":[{},1]}})",
         R"({"authoredWindow":{"end":10,"layer":1,"sourceIn":5,"start":0}})"},
    };
    expectRewrites(cases);
}

TEST(QVXJSONCodecClip, BreakpointArraysSkipBadPointsAndRefuseBadLists) {
    struct BreakpointCase {
        const char* name;
        const char* value;
        std::optional<std::vector<QVXGainBreakpoint>> expected;
    };
    const double minusInfinity = -std::numeric_limits<double>::infinity();
    const BreakpointCase cases[] = {
        {"two forms", R"([[0, -6.0], [48000, "-inf", 2]])",
         std::vector<QVXGainBreakpoint>{{0, -6.0, 0}, {48000, minusInfinity, 2}}},
        {"too short", "[[10]]", std::vector<QVXGainBreakpoint>{}},
        {"a text value", R"([[10, "-6"]])", std::vector<QVXGainBreakpoint>{}},
        {"a text position", R"([["10", -6]])", std::vector<QVXGainBreakpoint>{}},
        {"extra items ignored", "[[1, 2.5, 3, 4]]", std::vector<QVXGainBreakpoint>{{1, 2.5, 3}}},
        {"a text shape is 0", R"([[1, 2.5, "x"]])", std::vector<QVXGainBreakpoint>{{1, 2.5, 0}}},
        {"a number among the points", "[5, [1, 2]]", std::nullopt},
        {"not an array", "{}", std::nullopt},
    };
    for (const BreakpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        JSONObject holder;
        holder.set("gainBreakpoints", JSONReader::parse(c.value));
        EXPECT_EQ(Codec::readGainBreakpoints(holder, "gainBreakpoints"), c.expected);
    }
    EXPECT_EQ(Codec::readGainBreakpoints(JSONObject{}, "gainBreakpoints"), std::nullopt);

    const auto written = Codec::encodeGainBreakpoints(
        std::vector<QVXGainBreakpoint>{{0, -6.5, 0}, {48000, minusInfinity, 2}, {96000, 0, -1}});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(text(*written), R"([[0,-6.5],[48000,"-inf",2],[96000,0,-1]])");
    EXPECT_FALSE(Codec::encodeGainBreakpoints(std::nullopt).has_value());
    const auto exact = Codec::readExactGainBreakpoints(
        object(R"({"exactGainBreakpoints":[[1.5,-3],[2.25,"-inf",1]]})"));
    EXPECT_EQ(exact, (std::vector<QVXExactGainBreakpoint>{{1.5, -3, 0}, {2.25, minusInfinity, 1}}));
}

TEST(QVXJSONCodecClip, TakesNestClipsAndReadLeniently) {
    const Case cases[] = {
        {"empty alternatives", R"({"alternatives":{}})",
         R"({"alternatives":{"activeTakeIndex":0,"takes":[]}})"},
        {"an empty take", R"({"alternatives":{"takes":[{}]}})",
         R"({"alternatives":{"activeTakeIndex":0,"takes":[{"clip":{"end":0,"start":0},"id":"",)"
         R"("origin":"synthesized"}]}})"},
        {"origin in other case", R"({"alternatives":{"takes":[{"id":"a","origin":"Native"}]}})",
         R"({"alternatives":{"activeTakeIndex":0,"takes":[{"clip":{"end":0,"start":0},"id":"a",)"
         R"("origin":"synthesized"}]}})"},
        {"a number among the takes", R"({"alternatives":{"takes":[{"id":"a"},5]}})",
         R"({"alternatives":{"activeTakeIndex":0,"takes":[]}})"},
        {"an index beyond the takes", R"({"alternatives":{"activeTakeIndex":7,"takes":[]}})",
         R"({"alternatives":{"activeTakeIndex":7,"takes":[]}})"},
        {"nested takes",
         R"({"alternatives":{"takes":[{"id":"a","origin":"native","name":"A","sourceLane":2,)"
         R"("clip":{"start":5,"end":9,"alternatives":{"takes":[{"id":"b","sourceToken":"t"}]}}}]}})",
         R"({"alternatives":{"activeTakeIndex":0,"takes":[{"clip":{"alternatives":{)"
         R"("activeTakeIndex":0,"takes":[{"clip":{"end":0,"start":0},"id":"b",)"
         R"("origin":"synthesized","sourceToken":"t"}]},"end":9,"start":5},"id":"a","name":"A",)"
         R"("origin":"native","sourceLane":2}]}})"},
    };
    expectRewrites(cases);
}

TEST(QVXJSONCodecClip, StretchPitchAndSourceTimeObjects) {
    const Case cases[] = {
        {"a bare character", R"({"stretchAlgorithm":{"character":"varispeed"}})",
         R"({"stretchAlgorithm":{"character":"varispeed"}})"},
        {"an unknown character", R"({"stretchAlgorithm":{"character":"fast"}})", R"({})"},
        {"a native part that is no object",
         R"({"stretchAlgorithm":{"character":"none","native":5}})",
         R"({"stretchAlgorithm":{"character":"none"}})"},
        {"an empty native part", R"({"stretchAlgorithm":{"character":"none","native":{}}})",
         R"({})"},
        {"a native family alone",
         R"({"stretchAlgorithm":{"character":"rhythmic","native":{"family":"rpp"}}})",
         R"({"stretchAlgorithm":{"character":"rhythmic","native":{"family":"rpp","identifier":"",)"
         R"("numbers":{},"texts":{}}}})"},
        {"numbers taken whole",
         R"({"stretchAlgorithm":{"character":"other","native":{"family":"ptx","identifier":"x",)"
         R"("numbers":{"a":1,"b":"2"},"texts":{"t":"v"}}}})",
         R"({"stretchAlgorithm":{"character":"other","native":{"family":"ptx","identifier":"x",)"
         R"("numbers":{},"texts":{"t":"v"}}}})"},
        {"inactive pitch", R"({"pitchState":{"active":false}})",
         R"({"pitchState":{"active":false}})"},
        {"pitch without active", R"({"pitchState":{}})", R"({})"},
        {"pitch active from text", R"({"pitchState":{"active":"yes"}})", R"({})"},
        {"pitch native without values",
         R"({"pitchState":{"active":1,"native":{"family":"steinberg"}}})",
         R"({"pitchState":{"active":true,"native":{"family":"steinberg","values":[]}}})"},
        {"pitch native of unknown family",
         R"({"pitchState":{"active":1,"native":{"family":"Steinberg"}}})", R"({})"},
        {"an empty source time curve", R"({"sourceTimeCurve":{}})",
         R"({"sourceTimeCurve":{"points":[],"positionIsTicks":false,"sourceStartFrame":0}})"},
        {"a source time curve point",
         R"({"sourceTimeCurve":{"points":[{},{"position":9,"exactPosition":9.5}]}})",
         R"({"sourceTimeCurve":{"points":[{"position":0,"sourceFrameOffset":0},)"
         R"({"exactPosition":9.5,"position":9,"sourceFrameOffset":0}],"positionIsTicks":false,)"
         R"("sourceStartFrame":0}})"},
    };
    expectRewrites(cases);
}

TEST(QVXJSONCodecClip, WorkingAnnotationsAreNotCarried) {
    QVXNestedClip clip;
    clip.start = 10;
    clip.end = 20;
    clip.materialMembers.push_back(QVXNestedClip());
    clip.materialAssembly = QVXClipAssembly();
    clip.silencedByOverlap = true;
    clip.placementOmitted = true;
    clip.targetLaneOrdinal = 2;
    clip.layeredByPriority = true;
    clip.ptxRowPlan = QVXPTXRowPlan();
    clip.sourceRowLayer = 1;
    clip.sourceRowOrdinal = 2;
    clip.sourceRowCoversNext = true;
    clip.sourceRowLink = 3;
    clip.playbackSpan = QVXNestedClip::PlaybackSpan{1, 2};
    clip.playbackFades = QVXNestedClip::PlaybackFades{1, 2};
    clip.playbackMediaStart = 1;
    clip.playbackMediaEnd = 2;
    clip.preparedWarpMap = QVXPreparedWarpMap();
    EXPECT_EQ(text(Codec::encodeNestedClip(clip)), R"({"end":20,"start":10})");
    QVXNestedClip expected;
    expected.start = 10;
    expected.end = 20;
    EXPECT_EQ(Codec::decodeNestedClip(Codec::encodeNestedClip(clip)), expected);
}

}  // namespace
}  // namespace mavrelund
