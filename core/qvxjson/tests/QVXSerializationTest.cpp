#include "core/qvxjson/QVXSerialization.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace mavrelund {
namespace {

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

QVXSession sessionWithTrack() {
    QVXSession session;
    QVXTrack track("t1", "Dialog");
    QVXNestedClip clip;
    clip.start = 0;
    clip.end = 48000;
    clip.sourceFile = "a.wav";
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = 480;
    clip.fades = {fade};
    track.clips = {clip};
    session.tracks = {track};
    return session;
}

// A clip whose takes nest `levels` clips deep, counting itself.
QVXNestedClip nestedClip(int levels) {
    QVXNestedClip clip;
    clip.end = 10;
    for (int level = 1; level < levels; ++level) {
        QVXTake take;
        take.id = "take";
        take.clip = clip;
        QVXNestedClip outer;
        outer.end = 10;
        outer.alternatives = QVXClipAlternatives{{take}, 0};
        clip = outer;
    }
    return clip;
}

QVXError thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const QVXError& error) {
        return error;
    }
    ADD_FAILURE() << "no QVXError";
    return QVXError::notQVX();
}

TEST(QVXSerialization, TheVersionIsTheLowestThatCarriesTheSession) {
    struct Case {
        const char* name;
        std::function<void(QVXSession&)> build;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"empty", [](QVXSession&) {}, 3},
        {"one track", [](QVXSession& s) { s.tracks.emplace_back("t", "T"); }, 11},
        {"one bus", [](QVXSession& s) { s.buses.push_back(QVXBus{}); }, 8},
        {"a typed read issue",
         [](QVXSession& s) {
             s.sourceReadIssues.emplace_back("S", "", "", "p", std::nullopt, std::nullopt,
                                             std::nullopt);
         },
         8},
        {"an untyped read issue",
         [](QVXSession& s) {
             s.sourceReadIssues.emplace_back("S", "", "", std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt);
         },
         3},
        {"a group with a colour",
         [](QVXSession& s) {
             QVXGroup group;
             group.name = "G";
             group.color = QVXColor{1, 2, 3};
             s.groups.push_back(group);
         },
         7},
        {"a basic group",
         [](QVXSession& s) {
             QVXGroup group;
             group.name = "G";
             group.tracks = {"a"};
             s.groups.push_back(group);
         },
         3},
        {"group globals", [](QVXSession& s) { s.groupGlobals = QVXGroupGlobals(); }, 7},
        {"linked stereo controls",
         [](QVXSession& s) {
             QVXTrack track("t", "T");
             track.surroundPan.emplace_back();
             track.surroundPan[0].linkedStereoControls = QVXLinkedStereoControls{};
             s.tracks.push_back(track);
         },
         12},
        {"automation controls on a send's panner",
         [](QVXSession& s) {
             QVXTrack track("t", "T");
             QVXSend send("Bus");
             send.surround = QVXSurroundPan();
             send.surround->automationControls[QVXSurroundAxis::frontPan] = {};
             track.sends.push_back(send);
             s.tracks.push_back(track);
         },
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        c.build(session);
        EXPECT_EQ(QVXSerialization::requiredVersion(session), c.expected);
    }
}

TEST(QVXSerialization, EncodingIsStableSortedAndReadsBack) {
    const QVXSession session = sessionWithTrack();
    const Bytes first = QVXSerialization::encode(session, "/audio");
    EXPECT_EQ(first, QVXSerialization::encode(session, "/audio"));
    // Sorted keys at every level: writing the parsed tree sorted changes nothing.
    const JSONValue tree = JSONReader::parse(text(first));
    EXPECT_EQ(text(first), JSONWriter::write(tree, JSONWriteOptions{.pretty = true}));
    EXPECT_NE(text(first).find('\n'), std::string::npos);
    EXPECT_EQ(tree.find("qvx")->getNumber()->asInt64(), 11);

    const Bytes compact = QVXSerialization::encode(session, std::nullopt, false);
    EXPECT_EQ(text(compact).find('\n'), std::string::npos);

    const QVXSerialization::Decoded decoded = QVXSerialization::decode(first);
    EXPECT_EQ(decoded.audioDir, "/audio");
    EXPECT_EQ(decoded.session.tracks, session.tracks);
    EXPECT_FALSE(QVXSerialization::decode(compact).audioDir.has_value());
}

TEST(QVXSerialization, ASingleTempoBecomesTheTempoMap) {
    QVXSession session;
    session.tempo = 100;
    const QVXSerialization::Decoded decoded =
        QVXSerialization::decode(QVXSerialization::encode(session));
    EXPECT_FALSE(decoded.session.tempo.has_value());
    ASSERT_EQ(decoded.session.tempoMap.size(), 1u);
    EXPECT_EQ(decoded.session.tempoMap[0].bpm, 100.0);
}

TEST(QVXSerialization, ContainerProblemsAreReportedInOrder) {
    struct Case {
        const char* name;
        const char* document;
        QVXError::Case expected;
        const char* message;
    };
    const Case cases[] = {
        {"a newer version", R"({"qvx":14,"session":{}})", QVXError::Case::unsupportedVersion,
         "Unsupported .qvx version 14 (this build reads 3...13)"},
        {"an older version", R"({"qvx":2,"session":{}})", QVXError::Case::unsupportedVersion,
         "Unsupported .qvx version 2 (this build reads 3...13)"},
        {"no version", R"({"session":{}})", QVXError::Case::missingField,
         "Missing required .qvx field at $.qvx"},
        {"a text version", R"({"qvx":"3","session":{}})", QVXError::Case::typeMismatch,
         "Invalid .qvx value at $.qvx (expected integer)"},
        {"a fractional version", R"({"qvx":3.5,"session":{}})", QVXError::Case::typeMismatch,
         "Invalid .qvx value at $.qvx (expected integer)"},
        {"a Boolean version", R"({"qvx":true,"session":{}})", QVXError::Case::typeMismatch,
         "Invalid .qvx value at $.qvx (expected integer)"},
        {"no session", R"({"qvx":3})", QVXError::Case::missingField,
         "Missing required .qvx field at $.session"},
        {"a session array", R"({"qvx":3,"session":[]})", QVXError::Case::typeMismatch,
         "Invalid .qvx value at $.session (expected object)"},
        {"a top-level array", R"([1])", QVXError::Case::typeMismatch,
         "Invalid .qvx value at $ (expected object)"},
        {"the audio folder before the version", R"({"qvx":99,"session":{},"audioDir":5})",
         QVXError::Case::typeMismatch, "Invalid .qvx value at $.audioDir (expected string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXError error = thrownBy([&] { QVXSerialization::decode(bytes(c.document)); });
        EXPECT_EQ(error.errorCase(), c.expected);
        EXPECT_STREQ(error.what(), c.message);
    }
    const auto decoded = QVXSerialization::decode(
        bytes(R"({"qvx":3.0,"session":{},"extra":[1,2],"audioDir":"/a"})"));
    EXPECT_EQ(decoded.audioDir, "/a");
    EXPECT_THROW(QVXSerialization::decode(bytes("{\"qvx\":3,")), JSONReadError);
    for (const char* fragment : {"5", "\"qvx\"", "true", "null"}) {
        SCOPED_TRACE(fragment);
        EXPECT_THROW(QVXSerialization::decode(bytes(fragment)), JSONReadError);
    }
}

TEST(QVXSerialization, NonFiniteNumbersAreRefusedBeforeWriting) {
    QVXSession session = sessionWithTrack();
    session.tracks[0].clips[0].fades[0].crossfadeCurves =
        QVXCrossfadeCurves{"none", QVXFadeCurve(), QVXFadeCurve()};
    session.tracks[0].clips[0].fades[0].crossfadeCurves->incoming.geometry =
        QVXFadeGeometry{0, 1, "linear", {{0, std::nan("")}}, {}, std::nullopt};
    const QVXError error =
        thrownBy([&] { QVXSerialization::writeContainer(session, std::nullopt, false); });
    EXPECT_EQ(error.errorCase(), QVXError::Case::nonFiniteValue);
    EXPECT_STREQ(error.what(),
                 "Session contains a non-finite number the .qvx encoding can't carry");
}

TEST(QVXSerialization, ClipNestingIsBounded) {
    // The codec follows takes 64 clip levels deep and no further.
    const QVXNestedClip deepest = nestedClip(64);
    EXPECT_EQ(QVXJSONCodec::decodeNestedClip(QVXJSONCodec::encodeNestedClip(deepest)), deepest);
    const QVXNestedClip tooDeep = nestedClip(65);
    EXPECT_NE(QVXJSONCodec::decodeNestedClip(QVXJSONCodec::encodeNestedClip(tooDeep)), tooDeep);

    QVXSession session = sessionWithTrack();
    session.tracks[0].clips = {deepest};
    EXPECT_NO_THROW(QVXSerialization::writeContainer(session, std::nullopt, false));
    session.tracks[0].clips = {tooDeep};
    const QVXError written =
        thrownBy([&] { QVXSerialization::writeContainer(session, std::nullopt, false); });
    EXPECT_EQ(written.errorCase(), QVXError::Case::invalidValue);
    EXPECT_EQ(written.path(), "$.session");
    EXPECT_EQ(written.reason(), "clips nest deeper than 64 levels");

    // The same clip written by hand: one more level of takes around the deepest clip.
    std::string clip = R"({"start":0,"end":10})";
    for (int level = 1; level < 65; ++level)
        clip =
            R"({"start":0,"end":10,"alternatives":{"activeTakeIndex":0,"takes":[{"id":"t","origin":"native","clip":)" +
            clip + "}]}}";
    const std::string document =
        R"({"qvx":11,"session":{"tracks":[{"id":"t1","name":"T","clips":[)" + clip + "]}]}}";
    const QVXError read = thrownBy([&] { QVXSerialization::decode(bytes(document)); });
    EXPECT_EQ(read.errorCase(), QVXError::Case::invalidValue);
    EXPECT_EQ(read.path(), "$.session");
    EXPECT_EQ(read.reason(), "clips nest deeper than 64 levels");
}

TEST(QVXSerialization, TheDeepestLegitimateDocumentReadsBack) {
    // Takes at the clip nesting bound, with a sampled crossfade curve in the deepest clip:
    // the JSON nesting bound of the reader leaves room for everything a writer makes.
    QVXNestedClip clip;
    clip.end = 10;
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = 10;
    QVXFadeCurve curve;
    curve.geometry = QVXFadeGeometry{0, 10, "linear", {{0, 0}, {10, 1}}, {}, std::nullopt};
    fade.crossfadeCurves = QVXCrossfadeCurves{"none", curve, curve};
    clip.fades = {fade};
    for (int level = 1; level < 64; ++level) {
        QVXTake take;
        take.id = "take";
        take.clip = clip;
        QVXNestedClip outer;
        outer.end = 10;
        outer.alternatives = QVXClipAlternatives{{take}, 0};
        clip = outer;
    }
    QVXSession session = sessionWithTrack();
    session.tracks[0].clips = {clip};
    // The model checks refuse takes within takes, so the bounds are met before them: read
    // the written document as the container reader does, up to the session decoder.
    const Bytes document = QVXSerialization::writeContainer(session, std::nullopt, true);
    const JSONValue tree = JSONReader::parse(
        text(document), JSONReadOptions{.maxDepth = QVXJSONCodec::detail::maxDocumentDepth});
    QVXJSONCodec::detail::Context context;
    const QVXSession decoded =
        QVXJSONCodec::detail::decodeSession(*tree.find("session")->getObject(), context);
    EXPECT_FALSE(context.nestingExceeded);
    EXPECT_EQ(decoded.tracks[0].clips[0], clip);
}

TEST(QVXSerialization, JSONNestingIsBounded) {
    std::string deep = "1";
    for (int level = 0; level < 400; ++level)
        deep = "[" + deep + "]";
    const QVXError error = thrownBy(
        [&] { QVXSerialization::decode(bytes(R"({"qvx":3,"session":{"x":)" + deep + "}}")); });
    EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
    EXPECT_EQ(error.path(), "$");
}

TEST(QVXSerialization, ModelChecksStopTheEncoding) {
    QVXSession session;
    session.sampleRate = 0;
    EXPECT_EQ(thrownBy([&] { QVXSerialization::encode(session); }).errorCase(),
              QVXError::Case::invalidValue);
    QVXSession duplicate = sessionWithTrack();
    duplicate.tracks.push_back(duplicate.tracks[0]);
    EXPECT_EQ(thrownBy([&] { QVXSerialization::encode(duplicate); }).errorCase(),
              QVXError::Case::invalidValue);
}

}  // namespace
}  // namespace mavrelund
