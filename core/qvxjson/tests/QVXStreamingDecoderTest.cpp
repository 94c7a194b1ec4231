#include "core/qvxjson/QVXStreamingDecoder.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/tests/FileTestSupport.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "core/qvxjson/tests/QVXLargeSession.hpp"
#include "core/qvxjson/tests/QVXPopulatedSession.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

namespace mavrelund {
namespace {

using QVXSerialization::ByteRange;
using QVXSerialization::Decoded;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string describe(const QVXError& error) {
    switch (error.errorCase()) {
        case QVXError::Case::unsupportedVersion:
            return "unsupportedVersion " + std::to_string(error.version());
        case QVXError::Case::missingField:
            return "missingField " + error.path();
        case QVXError::Case::typeMismatch:
            return "typeMismatch " + error.path() + " " + error.expected();
        case QVXError::Case::invalidValue:
            return "invalidValue " + error.path() + " " + error.reason();
        case QVXError::Case::notQVX:
            return "notQVX";
        case QVXError::Case::nonFiniteValue:
            return "nonFiniteValue";
    }
    return "?";
}

// What a reader makes of a document, in one line: "ok", a QVXError case with its path and
// text, or a JSON reader error with its reason and byte offset.
std::string outcome(const std::function<Decoded()>& read) {
    try {
        const Decoded decoded = read();
        return decoded.audioDir ? "ok audioDir=" + *decoded.audioDir : "ok";
    } catch (const QVXError& error) {
        return describe(error);
    } catch (const JSONReadError& error) {
        return "json " + error.reason + " @" + std::to_string(error.offset);
    }
}

std::string streamed(std::string_view document) {
    const Bytes data = bytes(document);
    return outcome([&] { return QVXSerialization::decodeDocumentBytes(data); });
}

std::string whole(std::string_view document) {
    const Bytes data = bytes(document);
    return outcome([&] { return QVXSerialization::readContainer(data); });
}

std::string nested(std::string_view open, std::string_view close, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

// A clip written by hand whose takes nest `levels` clips deep, counting itself.
std::string clipNestedTakes(int levels) {
    std::string clip = R"({"start":0,"end":10})";
    for (int level = 1; level < levels; ++level) {
        clip =
            R"({"start":0,"end":10,"alternatives":{"activeTakeIndex":0,"takes":[{"id":"t","origin":"native","clip":)" +
            clip + "}]}}";
    }
    return clip;
}

std::string track(const std::string& id) {
    return R"({"id":")" + id + R"(","name":")" + id + R"("})";
}

const std::string marker = R"({"name":"M","position":0})";

using testing::TemporaryFolder;

void writeFile(const std::filesystem::path& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// A session passes from the codec through both readers alike.
void expectBothReadersAgree(const Bytes& document, bool prettyPrinted) {
    const Decoded fromWhole = QVXSerialization::readContainer(document);
    const Decoded fromBytes = QVXSerialization::decodeDocumentBytes(document);
    EXPECT_EQ(fromBytes.audioDir, fromWhole.audioDir);
    EXPECT_EQ(fromBytes.session.tracks, fromWhole.session.tracks);
    EXPECT_EQ(fromBytes.session.markers, fromWhole.session.markers);
    EXPECT_EQ(fromBytes.session.tempoMap, fromWhole.session.tempoMap);
    EXPECT_EQ(fromBytes.session.meterMap, fromWhole.session.meterMap);
    const Bytes rewrittenWhole =
        QVXSerialization::writeContainer(fromWhole.session, fromWhole.audioDir, prettyPrinted);
    const Bytes rewrittenBytes =
        QVXSerialization::writeContainer(fromBytes.session, fromBytes.audioDir, prettyPrinted);
    EXPECT_TRUE(rewrittenBytes == rewrittenWhole) << "the re-encoded sessions differ";
    // The codec's own output reads back to exactly itself.
    EXPECT_TRUE(rewrittenBytes == document) << "the streaming read changed the document";
}

TEST(QVXStreamingDecoder, ThePopulatedSessionReadsAsTheWholeDocumentReaderReadsIt) {
    const QVXSession session = QVXPopulatedSession::make();
    expectBothReadersAgree(QVXSerialization::encode(session, std::string("/media/audio"), true),
                           true);
    expectBothReadersAgree(QVXSerialization::encode(session, std::nullopt, false), false);
}

TEST(QVXStreamingDecoder, ALargeSessionReadsAsTheWholeDocumentReaderReadsIt) {
    const QVXSession session = QVXLargeSession::make(300, 40);
    const Bytes document = QVXSerialization::encode(session, std::string("Audio Files"), false);
    expectBothReadersAgree(document, false);
    const Decoded decoded = QVXSerialization::decodeDocumentBytes(document);
    ASSERT_EQ(decoded.session.tracks.size(), session.tracks.size());
    EXPECT_EQ(decoded.session.tracks.back().clips.size(), 40u);
    EXPECT_EQ(decoded.session.poolFiles.size(), session.poolFiles.size());
    EXPECT_EQ(decoded.session.buses.size(), session.buses.size());
    EXPECT_EQ(decoded.session.groups.size(), session.groups.size());

    // The same bytes from a mapped file.
    TemporaryFolder folder;
    writeFile(folder / "large.qvx", document);
    const Decoded fromFile = QVXSerialization::read(folder / "large.qvx");
    EXPECT_TRUE(QVXSerialization::writeContainer(fromFile.session, fromFile.audioDir, false) ==
                document);
}

TEST(QVXStreamingDecoder, DocumentsReadOrFailAsExpected) {
    const std::string v11 = R"({"qvx":11,"session":)";
    struct Case {
        const char* name;
        std::string document;
        std::string expected;
    };
    const Case cases[] = {
        // Framing.
        {"minimal", R"({"qvx":3,"session":{}})", "ok"},
        {"white space around", " \t\r\n{\"qvx\":3,\"session\":{}}\n\t ", "ok"},
        {"text after the value", R"({"qvx":3,"session":{}} x)", "json invalid value @23"},
        {"a second value", R"({"qvx":3,"session":{}}{})", "json invalid value @22"},
        {"empty input", "", "json invalid value @0"},
        {"white space only", " \n ", "json invalid value @3"},
        {"an array at the top", "[1,2]", "typeMismatch $ object"},
        {"a number at the top", "3", "typeMismatch $ object"},
        {"a string at the top", R"("qvx")", "typeMismatch $ object"},
        {"unterminated string", R"({"qvx":3,"session":{"a":"abc}})", "json invalid value @30"},
        {"string ends on an escape", "{\"qvx\":3,\"a\":\"\\", "json invalid value @15"},
        {"mismatched brackets", R"({"qvx":3,"session":{"a":[1}}})", "json invalid value @26"},
        {"unclosed object", R"({"qvx":3,"session":{})", "json invalid value @21"},
        {"stray closer", R"(})", "json invalid value @0"},
        {"brackets inside strings do not count", R"({"qvx":3,"session":{"x":"]}[{\"\\"}})", "ok"},
        {"empty token", R"({"qvx":3,"session":{"a":}})", "json invalid value @24"},
        {"missing colon", R"({"qvx" 3,"session":{}})", "json invalid value @7"},
        {"missing separator", R"({"qvx":3 "session":{}})", "json invalid value @9"},
        {"member name not a string", R"({"qvx":3,4:{}})", "typeMismatch $ object"},
        {"session member name not a string", R"({"qvx":3,"session":{null:1}})",
         "typeMismatch $ object"},
        {"bad literal in the session", R"({"qvx":3,"session":{"sampleRate":tru}})",
         "json unexpected end of input @36"},
        {"bad escape in a member name", R"({"qvx":3,"\x":1,"session":{}})",
         "json invalid escape @10"},
        {"trailing comma in the document", R"({"qvx":3,"session":{},})", "ok"},
        {"quote inside a bare token of an unread member",
         R"({"qvx":5,"session":{},"x": a"}", "y":[1 2]})", "json invalid value @29"},
        {"trailing comma in the session", R"({"qvx":3,"session":{"sampleRate":44100,}})", "ok"},
        {"two commas", R"({"qvx":3,,"session":{}})", "json invalid value @9"},
        // Version.
        {"no version", R"({"session":{}})", "missingField $.qvx"},
        {"empty object", "{}", "missingField $.qvx"},
        {"version 3.0", R"({"qvx":3.0,"session":{}})", "typeMismatch $.qvx integer"},
        {"version 1e1", R"({"qvx":1e1,"session":{}})", "typeMismatch $.qvx integer"},
        {"version true", R"({"qvx":true,"session":{}})", "typeMismatch $.qvx integer"},
        {"version as text", R"({"qvx":"3","session":{}})", "typeMismatch $.qvx integer"},
        {"version null", R"({"qvx":null,"session":{}})", "typeMismatch $.qvx integer"},
        {"version an object", R"({"qvx":{},"session":{}})", "typeMismatch $.qvx integer"},
        {"version beyond 64 bits", R"({"qvx":9223372036854775808,"session":{}})",
         "typeMismatch $.qvx integer"},
        {"version not a number", R"({"qvx":3x,"session":{}})",
         "json unexpected data after value @8"},
        {"version 14 before the session", R"({"qvx":14})", "unsupportedVersion 14"},
        {"version 14 with a bad session", R"({"qvx":14,"session":[]})", "unsupportedVersion 14"},
        {"version 2", R"({"qvx":2,"session":{}})", "unsupportedVersion 2"},
        {"version -3", R"({"qvx":-3,"session":{}})", "unsupportedVersion -3"},
        {"version 13", R"({"qvx":13,"session":{}})", "ok"},
        {"the later version wins", R"({"qvx":14,"session":{},"qvx":4})", "ok"},
        // Session.
        {"no session", R"({"qvx":3})", "missingField $.session"},
        {"session a list", R"({"qvx":3,"session":[]})", "typeMismatch $.session object"},
        {"session a number", R"({"qvx":3,"session":5})", "typeMismatch $.session object"},
        {"a deferred list not a list", R"({"qvx":3,"session":{"markers":{}}})",
         "typeMismatch $.session array"},
        {"a deferred list null", R"({"qvx":3,"session":{"tempoMap":null}})",
         "typeMismatch $.session array"},
        {"empty tracks", v11 + R"({"tracks":[]}})", "ok"},
        {"empty tracks with white space", v11 + R"({"tracks":[ ]}})", "ok"},
        {"trailing comma in tracks", v11 + R"({"tracks":[)" + track("a") + ",]}}", "ok"},
        {"only a comma in a list", R"({"qvx":3,"session":{"markers":[,]}})",
         "json invalid value @31"},
        {"two commas in a list",
         R"({"qvx":3,"session":{"markers":[)" + marker + ",," + marker + "]}}",
         "json invalid value @57"},
        {"missing comma in a list",
         R"({"qvx":3,"session":{"markers":[)" + marker + " " + marker + "]}}",
         "json invalid value @57"},
        {"a bad token in an element", R"({"qvx":3,"session":{"markers":[nul]}})",
         "json unexpected end of input @34"},
        {"the failing element keeps its index",
         v11 + R"({"tracks":[)" + track("a") + "," + track("b") + "," + track("c") + "," +
             track("d") + "," + track("e") + R"(,{"name":"F"}]}})",
         "missingField $.session.tracks[5].id"},
        {"a non-object element", R"({"qvx":3,"session":{"markers":[)" + marker + ",7]}}",
         "typeMismatch $.session.markers[1] object"},
        {"tracks need version 11", R"({"qvx":10,"session":{"tracks":[)" + track("a") + "]}}",
         "invalidValue $.session.tracks track identity requires QVX v11"},
        {"the earlier list fails first",
         R"({"qvx":3,"session":{"tempoMap":[{"tick":0}],"markers":[{"position":0}]}})",
         "missingField $.session.tempoMap[0].bpm"},
        {"the earlier list fails first, either way round",
         R"({"qvx":3,"session":{"markers":[{"position":0}],"tempoMap":[{"tick":0}]}})",
         "missingField $.session.markers[0].name"},
        {"a repeated list counts where it last stands",
         R"({"qvx":3,"session":{"markers":[{"position":0}],"tempoMap":[{"tick":0}],"markers":[]}})",
         "missingField $.session.tempoMap[0].bpm"},
        {"a repeated list is read once, from its later value",
         R"({"qvx":3,"session":{"markers":5,"markers":[]}})", "ok"},
        {"a scalar member fails before any list",
         R"({"qvx":3,"session":{"markers":[{"position":0}],"sampleRate":"fast"}})",
         "typeMismatch $.session.sampleRate integer"},
        // Audio folder.
        {"an audio folder", R"({"qvx":3,"session":{},"audioDir":"/a\/b"})", "ok audioDir=/a/b"},
        {"an empty audio folder", R"({"audioDir":"","qvx":3,"session":{}})", "ok audioDir="},
        {"an audio folder that is a number", R"({"qvx":3,"session":{},"audioDir":5})",
         "typeMismatch $.audioDir string"},
        {"the session fails before the audio folder",
         R"({"qvx":3,"session":{"sampleRate":0},"audioDir":5})",
         "invalidValue $.session.sampleRate"},
        {"the audio folder is checked after the lists",
         R"({"qvx":3,"audioDir":null,"session":{"markers":[{"position":0}]}})",
         "missingField $.session.markers[0].name"},
        // Nesting.
        {"320 levels", R"({"qvx":3,"session":{"x":)" + nested("[", "]", 318) + "}}", "ok"},
        {"321 levels", R"({"qvx":3,"session":{"x":)" + nested("[", "]", 319) + "}}",
         "invalidValue $ nests deeper than 320 levels"},
        {"321 levels of objects",
         R"({"qvx":3,"session":{"x":)" + nested(R"({"a":)", "}", 319) + "}}",
         "invalidValue $ nests deeper than 320 levels"},
        {"321 levels inside a list element",
         R"({"qvx":3,"session":{"markers":[)" + nested("[", "]", 318) + "]}}",
         "invalidValue $ nests deeper than 320 levels"},
        {"deep nesting is refused before a later fault",
         R"({"qvx":3,"session":{"x":)" + nested("[", "]", 400) + "}} x",
         "invalidValue $ nests deeper than 320 levels"},
        {"clips 65 levels deep",
         v11 + R"({"tracks":[{"id":"t","name":"T","clips":[)" + clipNestedTakes(65) + "]}]}}",
         "invalidValue $.session clips nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = streamed(c.document);
        EXPECT_EQ(result.substr(0, c.expected.size()), c.expected) << result;
    }
}

TEST(QVXStreamingDecoder, BothReadersRefuseTooDeepDocumentsAlike) {
    const std::string documents[] = {
        R"({"qvx":3,"session":{"x":)" + nested("[", "]", 319) + "}}",
        R"({"qvx":3,"session":{"markers":[)" + nested(R"({"a":)", "}", 318) + "]}}",
        nested("[", "]", 500),
        std::string(R"({"qvx":11,"session":{"tracks":[{"id":"t","name":"T","clips":[)") +
            clipNestedTakes(66) + "]}]}}",
        std::string(R"({"qvx":11,"session":{"poolClips":[{"id":"p","name":"P","clip":)") +
            clipNestedTakes(65) + "}]}}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 60));
        EXPECT_EQ(streamed(document), whole(document));
        EXPECT_NE(streamed(document).find("nest"), std::string::npos);
    }
    // At the bound the clip nesting is no reason to refuse; whatever the later checks say,
    // both readers say it.
    const std::string atTheBound =
        std::string(R"({"qvx":11,"session":{"tracks":[{"id":"t","name":"T","clips":[)") +
        clipNestedTakes(64) + "]}]}}";
    EXPECT_EQ(streamed(atTheBound), whole(atTheBound));
    EXPECT_EQ(streamed(atTheBound).find("clips nest deeper"), std::string::npos);
}

TEST(QVXStreamingDecoder, WhereTheByteWalkIsMoreLenientThanTheWholeDocumentReader) {
    // A comma before a closing bracket or brace: accepted by the byte walk, refused as JSON.
    const std::string document =
        R"({"qvx":11,"session":{"tracks":[{"id":"a","name":"A"},],"sampleRate":44100,},})";
    EXPECT_EQ(streamed(document), "ok");
    EXPECT_EQ(whole(document).substr(0, 4), "json");
    // Inside an element the JSON reader decides, and it refuses the comma.
    EXPECT_EQ(streamed(R"({"qvx":11,"session":{"tracks":[{"id":"a","name":"A",}]}})").substr(0, 4),
              "json");
    // Values that are never read are never parsed: other document members, and the earlier
    // value of a member given twice. Their brackets must still balance.
    for (const std::string unread : {R"({"qvx":3,"session":{},"other":tru})",
                                     R"({"qvx":3,"session":{"sampleRate":4x},"session":{}})",
                                     R"({"qvx":3,"session":{"tempoMap":[-],"tempoMap":[]}})"}) {
        SCOPED_TRACE(unread);
        EXPECT_EQ(streamed(unread), "ok");
        EXPECT_EQ(whole(unread).substr(0, 4), "json");
    }
    EXPECT_EQ(streamed(R"({"qvx":3,"session":{},"other":[})"), "json invalid value @31");
}

TEST(QVXStreamingDecoder, ARepeatedMemberKeepsItsLaterValue) {
    const Decoded decoded = QVXSerialization::decodeDocumentBytes(bytes(
        R"({"qvx":3,"session":{"sampleRate":44100,"markers":[{"name":"first","position":1}],)"
        R"("sampleRate":96000,"markers":[{"name":"second","position":2},{"name":"third","position":3}]},)"
        R"("audioDir":"old","audioDir":"new"})"));
    EXPECT_EQ(decoded.session.sampleRate, 96000);
    ASSERT_EQ(decoded.session.markers.size(), 2u);
    EXPECT_EQ(decoded.session.markers[0].name, "second");
    EXPECT_EQ(decoded.session.markers[1].name, "third");
    EXPECT_EQ(decoded.audioDir, "new");
}

TEST(QVXStreamingDecoder, ListsFillTheSessionInElementOrder) {
    const Decoded decoded = QVXSerialization::decodeDocumentBytes(
        bytes(R"({"qvx":11,"session":{"tracks":[{"id":"b","name":"B"} , {"id":"a","name":"A"}],)"
              R"("tempoMap":[{"tick":960,"bpm":90},{"tick":0,"bpm":120}],"tempo":100}})"));
    ASSERT_EQ(decoded.session.tracks.size(), 2u);
    EXPECT_EQ(decoded.session.tracks[0].id, "b");
    EXPECT_EQ(decoded.session.tracks[1].id, "a");
    // The tempo map is normalised after the lists are read, as by the whole-document reader.
    ASSERT_EQ(decoded.session.tempoMap.size(), 2u);
    EXPECT_EQ(decoded.session.tempoMap[0].tick, 0);
    EXPECT_EQ(decoded.session.tempoMap[1].bpm, 90);
    EXPECT_FALSE(decoded.session.tempo.has_value());
}

TEST(QVXStreamingDecoder, TheSessionChecksRunAfterTheLists) {
    // A folder cycle is only visible across tracks; the whole-session validation finds it.
    const std::string document =
        R"({"qvx":11,"session":{"tracks":[{"id":"a","name":"A","childTrackIDs":["b"]},)"
        R"({"id":"b","name":"B","childTrackIDs":["a"]}]}})";
    EXPECT_NE(streamed(document), "ok");
    EXPECT_NE(whole(document), "ok");
    const std::string duplicate =
        R"({"qvx":11,"session":{"tracks":[{"id":"a","name":"A"},{"id":"a","name":"B"}]}})";
    EXPECT_NE(streamed(duplicate), "ok");
    EXPECT_NE(whole(duplicate), "ok");
}

TEST(QVXStreamingDecoder, SurroundSourceStateNeedsVersion4) {
    // Surround pans live in tracks, which need version 11: a version-3 document with one is
    // refused by the track check before the source-state gate is reached.
    const std::string body =
        R"(,"session":{"tracks":[{"id":"t","name":"T","surroundPan":[{"sourceState":{}}]}]}})";
    EXPECT_EQ(streamed(R"({"qvx":3)" + body), whole(R"({"qvx":3)" + body));
    EXPECT_NE(streamed(R"({"qvx":3)" + body), "ok");
}

TEST(QVXStreamingDecoder, ScanValueFindsOneValue) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t start;
        std::optional<ByteRange> expected;  // none: the malformed-document error
    };
    const Case cases[] = {
        {"string", R"(  "a\"b" ,)", 2, ByteRange{2, 8}},
        {"escaped backslash ends before the quote", R"("a\\" x)", 0, ByteRange{0, 5}},
        {"object", R"({"a":[1,{"b":"}"}]} ,)", 0, ByteRange{0, 19}},
        {"array", R"([[],[]])", 0, ByteRange{0, 7}},
        {"token to a comma", "123,4", 0, ByteRange{0, 3}},
        {"token to a bracket", "true]", 0, ByteRange{0, 4}},
        {"token to a brace", "null}", 0, ByteRange{0, 4}},
        {"token to white space", "-1.5e3\n", 0, ByteRange{0, 6}},
        {"token to the end", "false", 0, ByteRange{0, 5}},
        {"token text is not checked", "tru:e", 0, ByteRange{0, 5}},
        {"at the end", "1", 1, std::nullopt},
        {"white space", " 1", 0, std::nullopt},
        {"a comma", ",1", 0, std::nullopt},
        {"a closer", "]", 0, std::nullopt},
        {"unterminated string", R"("abc)", 0, std::nullopt},
        {"unterminated escape", "\"abc\\", 0, std::nullopt},
        {"unterminated array", "[[]", 0, std::nullopt},
        {"brace closes bracket", "[}", 0, std::nullopt},
        {"bracket closes brace", "{]", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = bytes(c.text);
        if (c.expected) {
            EXPECT_EQ(
                QVXSerialization::scanValue(data, c.start, static_cast<std::int64_t>(data.size())),
                *c.expected);
        } else {
            EXPECT_THROW(
                QVXSerialization::scanValue(data, c.start, static_cast<std::int64_t>(data.size())),
                JSONReadError);
        }
    }
    // The end bounds the walk even where the bytes go on.
    const Bytes data = bytes(R"(["a"])");
    EXPECT_THROW(QVXSerialization::scanValue(data, 0, 4), JSONReadError);
    EXPECT_EQ(QVXSerialization::scanValue(data, 1, 4), (ByteRange{1, 4}));
}

TEST(QVXStreamingDecoder, MemberRangesNameEachValue) {
    const Bytes data = bytes(R"( { "a" : 1 , "b":[2], "a":"x", "\u0063":{} } )");
    const QVXSerialization::MemberMap members =
        QVXSerialization::memberRanges(data, 0, static_cast<std::int64_t>(data.size()), "$");
    ASSERT_EQ(members.members().size(), 3u);
    EXPECT_EQ(members.members()[0].first, "a");
    EXPECT_EQ(members.members()[1].first, "b");
    EXPECT_EQ(members.members()[2].first, "c");
    EXPECT_EQ(*members.find("a"), (ByteRange{26, 29}));
    EXPECT_EQ(*members.find("b"), (ByteRange{17, 20}));
    EXPECT_EQ(*members.find("c"), (ByteRange{40, 42}));
    EXPECT_EQ(members.find("d"), nullptr);

    const QVXError notObject = [] {
        try {
            const Bytes list = bytes(" [] ");
            QVXSerialization::memberRanges(list, 0, 4, "$.session");
        } catch (const QVXError& error) {
            return error;
        }
        return QVXError::notQVX();
    }();
    EXPECT_EQ(describe(notObject), "typeMismatch $.session object");
}

TEST(QVXStreamingDecoder, ElementPathsAreReindexed) {
    using QVXSerialization::reindexElementPath;
    EXPECT_EQ(describe(reindexElementPath(
                  QVXError::missingField("$.session.tracks[0].clips[0].start"), "tracks", 17)),
              "missingField $.session.tracks[17].clips[0].start");
    EXPECT_EQ(describe(reindexElementPath(QVXError::typeMismatch("$.session.markers[0]", "object"),
                                          "markers", 5)),
              "typeMismatch $.session.markers[5] object");
    EXPECT_EQ(describe(reindexElementPath(
                  QVXError::invalidValue("$.session.poolClips[0].clip; $.session.poolClips[0]",
                                         "$.session.poolClips[0] stays in the reason"),
                  "poolClips", 12)),
              "invalidValue $.session.poolClips[12].clip; $.session.poolClips[12] "
              "$.session.poolClips[0] stays in the reason");
    // Another list's path and the list's own path without an index stay as they are.
    EXPECT_EQ(describe(reindexElementPath(QVXError::invalidValue("$.session.tracks", "v11"),
                                          "tracks", 3)),
              "invalidValue $.session.tracks v11");
    EXPECT_EQ(
        describe(reindexElementPath(QVXError::missingField("$.session.buses[0].id"), "tracks", 3)),
        "missingField $.session.buses[0].id");
    EXPECT_EQ(describe(reindexElementPath(QVXError::unsupportedVersion(2), "tracks", 3)),
              "unsupportedVersion 2");
}

TEST(QVXStreamingDecoder, TheDeferredListsAreTheThirteenLongLists) {
    for (std::string_view key :
         {"buses", "poolFiles", "poolClips", "midiSources", "tracks", "tempoMap", "meterMap",
          "markers", "markerLanes", "additionalRulers", "groups", "hardwarePaths", "videoClips"}) {
        EXPECT_TRUE(QVXSerialization::isDeferredSessionKey(key)) << key;
    }
    for (std::string_view key : {"masterInserts", "sourceReadIssues", "sampleRate", "Tracks", ""})
        EXPECT_FALSE(QVXSerialization::isDeferredSessionKey(key)) << key;
}

TEST(QVXStreamingDecoder, ReadDecodesTheFile) {
    TemporaryFolder folder;
    const Bytes document =
        QVXSerialization::encode(QVXPopulatedSession::make(), std::string("Audio"), true);
    writeFile(folder / "session.qvx", document);
    const Decoded decoded = QVXSerialization::read(folder / "session.qvx");
    EXPECT_EQ(decoded.audioDir, "Audio");
    EXPECT_TRUE(QVXSerialization::writeContainer(decoded.session, decoded.audioDir, true) ==
                document);
}

TEST(QVXStreamingDecoder, ReadRefusesWhatIsNoReadableDocumentFile) {
    TemporaryFolder folder;
    writeFile(folder / "empty.qvx", {});
    EXPECT_EQ(outcome([&] { return QVXSerialization::read(folder / "empty.qvx"); }),
              "json invalid value @0");

    const auto fileError = [](const std::filesystem::path& path) {
        try {
            QVXSerialization::read(path);
        } catch (const PlatformFileIO::Failure& failure) {
            EXPECT_EQ(failure.kind(), PlatformFileIO::Failure::Kind::read);
            return failure.path();
        }
        return std::string("no file error");
    };
    EXPECT_EQ(fileError(folder / "missing.qvx"), (folder / "missing.qvx").string());
    std::filesystem::create_directory(folder / "folder.qvx");
    EXPECT_EQ(fileError(folder / "folder.qvx"), (folder / "folder.qvx").string());
    // A named pipe without a writer: refused at once, not waited on.
    ASSERT_EQ(::mkfifo((folder / "pipe.qvx").c_str(), 0600), 0);
    EXPECT_EQ(fileError(folder / "pipe.qvx"), (folder / "pipe.qvx").string());
}

}  // namespace
}  // namespace mavrelund
