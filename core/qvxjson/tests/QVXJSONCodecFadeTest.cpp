#include "core/model/QVXError.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecClipFades.hpp"

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// The fade object a document holds once read and written again, without the three keys
// every fade writes.
std::string rewritten(std::string_view json) {
    JSONObject written = Codec::encodeFade(Codec::decodeFade(object(json)));
    for (const char* key : {"direction", "start", "duration"})
        written.erase(key);
    return text(written);
}

TEST(QVXJSONCodecFade, TheEmptyFadeIsAFadeIn) {
    const QVXFade fade = Codec::decodeFade(JSONObject{});
    EXPECT_EQ(fade.direction, "fade_in");
    EXPECT_EQ(fade.sourceIndex, -1);
    EXPECT_FALSE(fade.curvatureIsKnown);
    EXPECT_EQ(text(Codec::encodeFade(fade)), R"({"direction":"fade_in","duration":0,"start":0})");
}

TEST(QVXJSONCodecFade, KeysReadLenientlyAndWriteByTheirRules) {
    struct Case {
        const char* name;
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"a curvature key makes it known", R"({"curvature":"x"})", R"({"curvature":0})"},
        {"no source index", R"({"sourceIndex":-1,"shape":0})", R"({})"},
        {"values", R"({"sourceIndex":3,"shape":1.5,"curvature":-0.5,"crossfadeMid":0.5})",
         R"({"crossfadeMid":0.5,"curvature":-0.5,"shape":1.5,"sourceIndex":3})"},
        {"an exact duration equal to the duration",
         R"({"duration":480,"exactDurationSamples":480.0})", R"({})"},
        {"an exact duration", R"({"duration":480,"exactDurationSamples":480.5})",
         R"({"exactDurationSamples":480.5})"},
        {"flags", R"({"steinbergCrossfadeFlags":"00000000000000ff"})",
         R"({"steinbergCrossfadeFlags":"00000000000000ff"})"},
        {"flags in upper case", R"({"steinbergCrossfadeFlags":"00000000000000FF"})", R"({})"},
        {"flags too short", R"({"steinbergCrossfadeFlags":"ff"})", R"({})"},
        {"flags as a number", R"({"steinbergCrossfadeFlags":255})", R"({})"},
        {"a native curve slot", R"({"nativeCurveSlot":[1,2,-300,4,5]})",
         R"({"nativeCurveSlot":[1,2,-300,4,5]})"},
        {"a slot of four", R"({"nativeCurveSlot":[1,2,3,4]})", R"({})"},
        {"a slot family out of range", R"({"nativeCurveSlot":[256,0,0,0,0]})", R"({})"},
        {"a slot value out of range", R"({"nativeCurveSlot":[1,2,40000,4,5],"region":"R"})",
         R"({"region":"R"})"},
        {"a slot with a fraction", R"({"nativeCurveSlot":[1,2,3.5,4,5]})", R"({})"},
        {"a side in other case", R"({"crossfadeSide":"Outgoing"})", R"({})"},
        {"a side", R"({"crossfadeSide":"incoming"})", R"({"crossfadeSide":"incoming"})"},
        {"crossfade curves with one side", R"({"crossfadeCurves":{"outgoing":{}}})", R"({})"},
        {"crossfade curves without a link mode",
         R"({"crossfadeCurves":{"outgoing":{"unity":true},"incoming":{"unity":1,"shape":2}}})",
         R"({"crossfadeCurves":{"incoming":{"unity":true},"linkMode":"none",)"
         R"("outgoing":{"unity":true}}})"},
        {"a curve stated not unity",
         R"({"crossfadeCurves":{"linkMode":"equal_power","outgoing":{"unity":false,"shape":2},)"
         R"("incoming":{"geometry":{}}}})",
         R"({"crossfadeCurves":{"incoming":{"curvature":0,"curvatureIsKnown":false,)"
         R"("endTrimFraction":0,"geometry":{"endSamples":0,"frame":[],"interpolation":"",)"
         R"("points":[],"startSamples":0},"shape":0,"startFraction":0},"linkMode":"equal_power",)"
         R"("outgoing":{"curvature":0,"curvatureIsKnown":false,"endTrimFraction":0,"shape":2,)"
         R"("startFraction":0}}})"},
        {"transition curves need both sides", R"({"sourceTransitionCurves":{"incoming":{}}})",
         R"({})"},
        {"transition curves",
         R"({"sourceTransitionCurves":{"outgoing":{"rawFields":[]},)"
         R"("incoming":{"family":1.5,"rawFields":[1,"2"],"newParameters":1}}})",
         R"({"sourceTransitionCurves":{"incoming":{"curvature":0,"family":1.5,)"
         R"("newParameters":true},"outgoing":{"curvature":0,"family":0,"rawFields":[]}}})"},
        {"new parameters from 2",
         R"({"sourceTransitionCurves":{"outgoing":{"newParameters":2},"incoming":{}}})",
         R"({"sourceTransitionCurves":{"incoming":{"curvature":0,"family":0},)"
         R"("outgoing":{"curvature":0,"family":0}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecFade, FlagWordsAreSixteenLowerCaseDigits) {
    QVXFade fade;
    fade.steinbergCrossfadeFlags = 0;
    EXPECT_EQ(*Codec::encodeFade(fade).find("steinbergCrossfadeFlags")->getString(),
              "0000000000000000");
    fade.steinbergCrossfadeFlags = std::numeric_limits<std::uint64_t>::max();
    const JSONObject written = Codec::encodeFade(fade);
    EXPECT_EQ(*written.find("steinbergCrossfadeFlags")->getString(), "ffffffffffffffff");
    EXPECT_EQ(Codec::decodeFade(written).steinbergCrossfadeFlags,
              std::numeric_limits<std::uint64_t>::max());
}

TEST(QVXJSONCodecFade, CurvatureTravelsAsThePresenceOfItsKey) {
    QVXFade known;
    known.curvatureIsKnown = true;
    EXPECT_EQ(rewritten(text(Codec::encodeFade(known))), R"({"curvature":0})");
    QVXFade unknownButSet;
    unknownButSet.curvature = 0.25;
    const QVXFade back = Codec::decodeFade(Codec::encodeFade(unknownButSet));
    EXPECT_TRUE(back.curvatureIsKnown);
    EXPECT_EQ(back.curvature, 0.25);
}

TEST(QVXJSONCodecFade, UnityCurvesCarryNothingElse) {
    QVXFadeCurve curve;
    curve.unity = true;
    curve.shape = 2;
    curve.geometry = QVXFadeGeometry{0, 480, "spline", {{0, 0}}, {0, 1}, 0.5};
    EXPECT_EQ(text(Codec::encodeFadeCurve(curve)), R"({"unity":true})");
    QVXFadeCurve expected;
    expected.unity = true;
    EXPECT_EQ(Codec::decodeFadeCurve(object(R"({"unity":true,"shape":2})")), expected);
    curve.unity = false;
    EXPECT_EQ(Codec::encodeFadeCurve(curve).find("unity"), nullptr);
}

TEST(QVXJSONCodecFade, AnEmptyGeometryIsWrittenWithItsFiveKeys) {
    const QVXFadeGeometry geometry = Codec::decodeFadeGeometry(JSONObject{});
    EXPECT_EQ(geometry, QVXFadeGeometry());
    const QVXFadeGeometry read = Codec::decodeFadeGeometry(
        object(R"({"points":[{"value":1},{"positionSamples":"x"}],"frame":[0,"1"],)"
               R"("overlapFraction":0.5,"interpolation":"linear"})"));
    EXPECT_EQ(read.points, (std::vector<QVXFadeGeometry::Point>{{0, 1}, {0, 0}}));
    EXPECT_TRUE(read.frame.empty());
    EXPECT_EQ(read.overlapFraction, 0.5);
    EXPECT_EQ(read.interpolation, "linear");
}

TEST(QVXJSONCodecFade, ClipFadesDependOnTheFadesAlone) {
    QVXFade fade;
    fade.direction = "fade_out";
    fade.duration = 480;
    QVXNestedClip first;
    first.name = "Dialog.L";
    QVXNestedClip second;
    second.name = "Dialog.R";
    second.start = 96000;
    const std::string bytes = Codec::encodedClipFades(first, {fade});
    EXPECT_EQ(bytes, Codec::encodedClipFades(second, {fade}));
    EXPECT_EQ(bytes.find("Dialog"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"fades\""), std::string::npos) << bytes;

    QVXFade longer = fade;
    longer.duration = 481;
    EXPECT_NE(bytes, Codec::encodedClipFades(first, {longer}));

    QVXFade unwritable = fade;
    unwritable.shape = std::numeric_limits<double>::infinity();
    try {
        Codec::encodedClipFades(first, {unwritable});
        FAIL() << "an infinite shape was written";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::nonFiniteValue);
    }
}

}  // namespace
}  // namespace mavrelund
