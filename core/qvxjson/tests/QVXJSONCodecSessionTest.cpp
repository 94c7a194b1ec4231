#include "core/qvxjson/QVXJSONCodec.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

std::string text(const JSONValue& value) {
    return JSONWriter::write(value);
}

QVXSession decoded(std::string_view json) {
    return Codec::decodeSession(*JSONReader::parse(json).getObject());
}

// What a session object becomes once read and written again.
std::string rewritten(std::string_view json) {
    return text(Codec::encodeSession(decoded(json)));
}

TEST(QVXJSONCodecSession, EmptySessionIsTheSampleRateAlone) {
    EXPECT_EQ(text(Codec::encodeSession(QVXSession())), R"({"sampleRate":48000})");
    const QVXSession session = decoded("{}");
    EXPECT_EQ(session.sampleRate, 48000);
    EXPECT_TRUE(session.showComments);
    EXPECT_FALSE(session.panLaw.has_value());
    EXPECT_EQ(text(Codec::encodeSession(session)), R"({"sampleRate":48000})");
}

// Each document is read leniently and written back; the result shows what the decoder kept
// and how the encoder writes it.
TEST(QVXJSONCodecSession, OwnKeysReadLenientlyAndWriteByTheirRules) {
    struct Case {
        const char* name;
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"showComments false is written", R"({"showComments":false})",
         R"({"sampleRate":48000,"showComments":false})"},
        {"showComments true is not", R"({"showComments":true})", R"({"sampleRate":48000})"},
        {"false flags are not written",
         R"({"interleaved":false,"originIsProTools":0,"hasRoutingData":false})",
         R"({"sampleRate":48000})"},
        {"true flags are", R"({"interleaved":1,"originIsProTools":true,"hasRoutingData":2})",
         R"({"hasRoutingData":true,"interleaved":true,"originIsProTools":true,"sampleRate":48000})"},
        {"equal power wins over a depth", R"({"panLaw":{"mode":"equalPower"},"panDepthDB":-3})",
         R"({"panLaw":{"mode":"equalPower"},"sampleRate":48000})"},
        {"an unknown pan law mode is none", R"({"panLaw":{"mode":"linear"}})",
         R"({"sampleRate":48000})"},
        {"an unknown mode falls to the depth", R"({"panLaw":{"mode":"linear"},"panDepthDB":-4.5})",
         R"({"panDepthDB":-4.5,"sampleRate":48000})"},
        {"a pan law that is no object", R"({"panLaw":"equalPower"})", R"({"sampleRate":48000})"},
        {"colour coding in range", R"({"ptxClipColorCodingRaw":255,"ptxTrackColorCodingRaw":0})",
         R"({"ptxClipColorCodingRaw":255,"ptxTrackColorCodingRaw":0,"sampleRate":48000})"},
        {"colour coding out of range",
         R"({"ptxClipColorCodingRaw":300,"ptxTrackColorCodingRaw":-1})", R"({"sampleRate":48000})"},
        {"an empty pitch mode stays", R"({"rppDefaultPitchMode":[]})",
         R"({"rppDefaultPitchMode":[],"sampleRate":48000})"},
        {"a pitch mode with text is none", R"({"rppDefaultPitchMode":[0.5,"x"]})",
         R"({"sampleRate":48000})"},
        {"activation group at the top", R"({"nextActivationGroupID":18446744073709551615})",
         R"({"nextActivationGroupID":18446744073709551615,"sampleRate":48000})"},
        {"activation group with a fraction", R"({"nextActivationGroupID":1.5})",
         R"({"sampleRate":48000})"},
        {"activation group negative", R"({"nextActivationGroupID":-1})", R"({"sampleRate":48000})"},
        {"activation group past the top", R"({"nextActivationGroupID":18446744073709551616})",
         R"({"sampleRate":48000})"},
        {"activation group in exponent form",
         R"({"nextActivationGroupID":1.8446744073709551615e19})",
         R"({"nextActivationGroupID":18446744073709551615,"sampleRate":48000})"},
        {"media overrides skip empty keys and values",
         R"({"mediaPathOverrides":{"":"/a.wav","b":"","c":"/c.wav"}})",
         R"({"mediaPathOverrides":{"c":"/c.wav"},"sampleRate":48000})"},
        {"path overrides taken whole", R"({"pathOverrides":{"a":"/x","b":3}})",
         R"({"sampleRate":48000})"},
        {"audio paths taken whole", R"({"audioAbsPaths":{"a.wav":"/a/a.wav"}})",
         R"({"audioAbsPaths":{"a.wav":"/a/a.wav"},"sampleRate":48000})"},
        {"pool read failures taken whole", R"({"poolReadFailures":{"wav":["a"],"aif":[1]}})",
         R"({"sampleRate":48000})"},
        {"pool read failures", R"({"poolReadFailures":{"wav":["a","b"],"mp3":[]}})",
         R"({"poolReadFailures":{"mp3":[],"wav":["a","b"]},"sampleRate":48000})"},
        {"a text sample rate", R"({"sampleRate":"96000"})", R"({"sampleRate":48000})"},
        {"strict Booleans", R"({"useProjectSampleRate":1,"tempoChangesOnWholeSamples":2})",
         R"({"sampleRate":48000,"useProjectSampleRate":true})"},
        {"sample encoding raw values",
         R"({"sampleEncoding":"float","clipDefaultColorMode":"track"})",
         R"({"sampleEncoding":"float","sampleRate":48000})"},
        {"unknown keys are ignored", R"({"future":{"x":1},"sampleRate":44100})",
         R"({"sampleRate":44100})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecSession, TimelineKeysReadLenientlyAndWriteByTheirRules) {
    struct Case {
        const char* name;
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"tempo points with defaults", R"({"tempoMap":[{"tick":960,"bpm":90.5},{},{"linear":1}]})",
         R"({"sampleRate":48000,"tempoMap":[{"bpm":90.5,"tick":960},{"bpm":120,"tick":0},)"
         R"({"bpm":120,"linear":true,"tick":0}]})"},
        {"meter points always whole",
         R"({"meterMap":[{},{"tick":3840,"bar":2,"num":7,"denom":8}]})",
         R"({"meterMap":[{"bar":1,"denom":4,"num":4,"tick":0},{"bar":2,"denom":8,"num":7,"tick":3840}],)"
         R"("sampleRate":48000})"},
        {"one bad element empties a section", R"({"tempoMap":[{"tick":0,"bpm":100},7]})",
         R"({"sampleRate":48000})"},
        {"drop frame rate", R"({"frameRate":{"num":30000,"den":1001,"drop":true}})",
         R"({"frameRate":{"den":1001,"drop":true,"num":30000},"sampleRate":48000})"},
        {"a frame rate without den", R"({"frameRate":{"num":25}})", R"({"sampleRate":48000})"},
        {"feet frames never drop", R"({"feetFramesRate":{"num":24,"den":1,"drop":true}})",
         R"({"feetFramesRate":{"den":1,"num":24},"sampleRate":48000})"},
        {"an empty ruler", R"({"additionalRulers":[{}]})",
         R"({"additionalRulers":[{"kind":"unknown"}],"sampleRate":48000})"},
        {"a ruler with a bad colour",
         R"({"additionalRulers":[{"kind":"timecode","color":[10,20,30,40]}]})",
         R"({"additionalRulers":[{"kind":"timecode"}],"sampleRate":48000})"},
        {"a coloured ruler", R"({"additionalRulers":[{"kind":"x","color":[10,20,30]}]})",
         R"({"additionalRulers":[{"color":[10,20,30],"kind":"x"}],"sampleRate":48000})"},
        {"a bar offset of 0 is dropped", R"({"barDisplayOffset":0})", R"({"sampleRate":48000})"},
        {"a bar offset", R"({"barDisplayOffset":-2})",
         R"({"barDisplayOffset":-2,"sampleRate":48000})"},
        {"tempo map disabled", R"({"tempoMapEnabled":false})",
         R"({"sampleRate":48000,"tempoMapEnabled":false})"},
        {"tempo map enabled as text", R"({"tempoMapEnabled":"yes"})", R"({"sampleRate":48000})"},
        {"the single tempo is never written", R"({"tempo":120})", R"({"sampleRate":48000})"},
        {"timebase raw values", R"({"projectTimebaseMode":"Time"})", R"({"sampleRate":48000})"},
        {"flags", R"({"transportFollowsRuler":true,"secondaryRulerShowsParentTime":false})",
         R"({"sampleRate":48000,"transportFollowsRuler":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecSession, TheSingleTempoIsReadButNotWritten) {
    const QVXSession session = decoded(R"({"tempo":120})");
    EXPECT_EQ(session.tempo, 120.0);
    EXPECT_FALSE(session.manualTempoBPM.has_value());
}

TEST(QVXJSONCodecSession, PanLawsAreWrittenUnderTheirOwnKeys) {
    QVXSession session;
    session.panLaw = QVXSessionPanLaw::depthDB(-3.0);
    const JSONObject depth = Codec::encodeSession(session);
    EXPECT_FALSE(depth.contains("panLaw"));
    ASSERT_NE(depth.find("panDepthDB"), nullptr);
    EXPECT_EQ(depth.find("panDepthDB")->getNumber()->asDouble(), -3.0);
    session.panLaw = QVXSessionPanLaw::equalPower();
    EXPECT_EQ(text(Codec::encodeSession(session)),
              R"({"panLaw":{"mode":"equalPower"},"sampleRate":48000})");
}

TEST(QVXJSONCodecSession, FieldsOutsideTheDocumentAreLost) {
    QVXSession session;
    session.unrepresentedRouting = {"Aux 3 -> Bus 9"};
    session.selectionSourceTrackIDs = std::vector<std::string>{"a"};
    session.tempo = 90;
    EXPECT_EQ(text(Codec::encodeSession(session)), R"({"sampleRate":48000})");
    const QVXSession back = Codec::decodeSession(
        *JSONReader::parse(R"({"unrepresentedRouting":["x"],"selectionSourceTrackIDs":["a"]})")
             .getObject());
    EXPECT_TRUE(back.unrepresentedRouting.empty());
    EXPECT_FALSE(back.selectionSourceTrackIDs.has_value());
}

TEST(QVXJSONCodecSession, SectionsAreWrittenOnlyWhenNotEmpty) {
    QVXSession session;
    session.tracks.emplace_back("t1", "Dialog");
    EXPECT_EQ(
        text(Codec::encodeSession(session)),
        R"({"sampleRate":48000,"tracks":[{"format":"mono","id":"t1","kind":"audio","name":"Dialog"}]})");
    EXPECT_EQ(rewritten(R"({"tracks":[{"id":"a"},7]})"), R"({"sampleRate":48000})");
    EXPECT_EQ(rewritten(R"({"groupGlobals":[1],"videoFormat":"4K"})"), R"({"sampleRate":48000})");
}

TEST(QVXJSONCodecSession, ReadDiagnosticsKeepWhatTheyCanAndDropUnknownReasons) {
    struct Case {
        const char* name;
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty read issue", R"({"sourceReadIssues":[{}]})",
         R"({"sampleRate":48000,"sourceReadIssues":[{"detail":"","section":"","subject":""}]})"},
        {"an empty problem stays", R"({"sourceReadIssues":[{"section":"S","problem":""}]})",
         R"({"sampleRate":48000,"sourceReadIssues":[{"detail":"","problem":"","section":"S","subject":""}]})"},
        {"a bare diagnostic", R"({"sourceInsertReadDiagnostics":[{"reason":"rackUnreadable"}]})",
         R"({"sampleRate":48000,"sourceInsertReadDiagnostics":[{"reason":"rackUnreadable","source":""}]})"},
        {"unknown reasons are dropped in place",
         R"({"sourceInsertReadDiagnostics":[{"reason":"trackMixerNotRead","track":"A"},)"
         R"({"reason":"RackUnreadable"},{"plugin":"P"},)"
         R"({"reason":"unresolvedRack","slot":3.7,"plugin":"EQ","format":"VST3","detail":"d"}]})",
         R"({"sampleRate":48000,"sourceInsertReadDiagnostics":[)"
         R"({"reason":"trackMixerNotRead","source":"","track":"A"},)"
         R"({"detail":"d","format":"VST3","plugin":"EQ","reason":"unresolvedRack","slot":3,"source":""}]})"},
        {"a text slot",
         R"({"sourceInsertReadDiagnostics":[{"reason":"rackUnreadable","slot":"3"}]})",
         R"({"sampleRate":48000,"sourceInsertReadDiagnostics":[{"reason":"rackUnreadable","source":""}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecSession, ReadIssuesLeaveTheirPresentationBehind) {
    QVXSourceReadIssue issue("Crossfade", "Clip 1", "dropped", std::nullopt, std::nullopt, "t1",
                             std::nullopt, UserMessage{});
    issue.insertContentOwner = QVXInsertReportOwner{};
    const QVXSourceReadIssue back =
        Codec::decodeSourceReadIssue(Codec::encodeSourceReadIssue(issue));
    EXPECT_EQ(back.section, "Crossfade");
    EXPECT_EQ(back.ownerTrackID, "t1");
    EXPECT_FALSE(back.presentation.has_value());
    EXPECT_FALSE(back.insertContentOwner.has_value());
}

}  // namespace
}  // namespace mavrelund
