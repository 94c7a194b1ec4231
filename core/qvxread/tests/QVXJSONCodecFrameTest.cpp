#include "core/qvxjson/QVXJSONCodec.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

// The object {"v": <value>}, with the value given as JSON text.
JSONObject holding(std::string_view valueText) {
    return *JSONReader::parse(std::string("{\"v\":") + std::string(valueText) + "}").getObject();
}

TEST(QVXJSONCodecReaders, ReadColorClampsAndRefusesOtherShapes) {
    struct Case {
        const char* name;
        const char* value;
        std::optional<QVXColor> expected;
    };
    const Case cases[] = {
        {"clamped", "[300, -4, 12]", QVXColor{255, 0, 12}},
        {"fractions dropped", "[1.9, 2, 3]", QVXColor{1, 2, 3}},
        {"huge and tiny doubles", "[1e300, -1e300, 255.9]", QVXColor{255, 0, 255}},
        {"above the signed range", "[18446744073709551615, 0, 0]", QVXColor{255, 0, 0}},
        {"two components", "[1, 2]", std::nullopt},
        {"four components", "[1, 2, 3, 4]", std::nullopt},
        {"a text component", "[1, 2, \"3\"]", std::nullopt},
        {"a null component", "[1, null, 3]", std::nullopt},
        {"not an array", "\"#ffffff\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::readColor(holding(c.value), "v"), c.expected);
    }
    EXPECT_EQ(Codec::readColor(JSONObject{}, "v"), std::nullopt);
}

TEST(QVXJSONCodecReaders, ReadBoolTakesTruthOfNumbersAndBooleansOnly) {
    struct Case {
        const char* name;
        const char* value;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {"two", "2", false, true},
        {"zero", "0", true, false},
        {"zero point zero", "0.0", true, false},
        {"a half", "0.5", false, true},
        {"true", "true", false, true},
        {"false", "false", true, false},
        {"text true", "\"true\"", false, false},
        {"text with fallback", "\"true\"", true, true},
        {"null", "null", true, true},
        {"array", "[1]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::readBool(holding(c.value), "v", c.fallback), c.expected);
    }
    EXPECT_TRUE(Codec::readBool(JSONObject{}, "v", true));
}

TEST(QVXJSONCodecReaders, SmallUnsignedNumbersBuiltInMemoryReadByValue) {
    // Trees built in memory may hold unsigned numbers of any size, not only those above the
    // signed range that a document gives.
    const auto unsignedNumber = [](std::uint64_t value) { return JSONValue(JSONNumber(value)); };
    const JSONObject zero{{"v", unsignedNumber(0)}};
    EXPECT_FALSE(Codec::readBool(zero, "v", true));
    EXPECT_TRUE(Codec::readBool(JSONObject{{"v", unsignedNumber(2)}}, "v", false));
    const JSONObject color{
        {"v", JSONArray{unsignedNumber(0), unsignedNumber(7), unsignedNumber(300)}}};
    EXPECT_EQ(Codec::readColor(color, "v"), (QVXColor{0, 7, 255}));
}

TEST(QVXJSONCodecReaders, ReadObjectArrayIsAllOrNothing) {
    EXPECT_EQ(Codec::readObjectArray(holding("[{}, 5]"), "v").size(), 0u);
    EXPECT_EQ(Codec::readObjectArray(holding("[]"), "v").size(), 0u);
    EXPECT_EQ(Codec::readObjectArray(holding("{}"), "v").size(), 0u);
    EXPECT_EQ(Codec::readObjectArray(holding("[{}, {\"a\": 1}]"), "v").size(), 2u);
}

TEST(QVXJSONCodecReaders, ReadIntArrayConvertsEveryElementOrNone) {
    struct Case {
        const char* name;
        const char* value;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"fractions dropped toward zero", "[1, 2.7, -3, -3.9]", {1, 2, -3, -3}},
        {"a text element empties all", "[1, \"2\"]", {}},
        {"saturating",
         "[1e300, -1e300, 18446744073709551615]",
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()}},
        {"booleans count as numbers", "[true, false]", {1, 0}},
        {"not an array", "3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::readIntArray(holding(c.value), "v"), c.expected);
    }
}

TEST(QVXJSONCodecReaders, ReadDoubleFollowsTheDecimalText) {
    EXPECT_EQ(Codec::readDouble(holding("3"), "v"), 3.0);
    EXPECT_EQ(Codec::readDouble(holding("\"3\""), "v"), std::nullopt);
    EXPECT_EQ(Codec::readDouble(holding("0.1"), "v"), 0.1);
    EXPECT_EQ(Codec::readDouble(holding("2.2250738585072014e-308"), "v"), 2.2250738585072014e-308);
    // The nearest double of a 64-bit integer that a double cannot hold exactly.
    EXPECT_EQ(Codec::readDouble(holding("9007199254740993"), "v"), 9007199254740992.0);
    EXPECT_EQ(Codec::readDouble(JSONObject{}, "v"), std::nullopt);
    // Minus zero is written "-0"; its sign survives the read.
    for (const char* zero : {"-0", "-0.0", "-0e3"}) {
        SCOPED_TRACE(zero);
        const std::optional<double> value = Codec::readDouble(holding(zero), "v");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, 0.0);
        EXPECT_TRUE(std::signbit(*value));
    }
    EXPECT_FALSE(std::signbit(*Codec::readDouble(holding("0"), "v")));
}

TEST(QVXJSONCodecReaders, ReadIntegerConvertsByTheRequestedWidth) {
    const auto signed64 = [](const char* value) {
        return Codec::readInteger<std::int64_t>(holding(value), "v");
    };
    const auto unsigned64 = [](const char* value) {
        return Codec::readInteger<std::uint64_t>(holding(value), "v");
    };
    const auto unsigned32 = [](const char* value) {
        return Codec::readInteger<std::uint32_t>(holding(value), "v");
    };
    EXPECT_EQ(unsigned64("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(unsigned64("-1"), std::nullopt);
    EXPECT_EQ(unsigned64("2.9"), 2u);
    EXPECT_EQ(signed64("-2.9"), -2);
    EXPECT_EQ(signed64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(signed64("1e30"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(signed64("true"), 1);
    EXPECT_EQ(signed64("\"7\""), std::nullopt);
    EXPECT_EQ(unsigned32("4294967295"), 4294967295u);
    EXPECT_EQ(unsigned32("4294967296"), std::nullopt);
    EXPECT_EQ(unsigned32("-1"), std::nullopt);
}

TEST(QVXJSONCodecReaders, ReadStringTakesStringsOnly) {
    EXPECT_EQ(Codec::readString(holding("\"\""), "v"), std::string());
    EXPECT_EQ(Codec::readString(holding("3"), "v"), std::nullopt);
    EXPECT_EQ(Codec::readString(holding("null"), "v"), std::nullopt);
}

TEST(QVXJSONCodecEntries, AppendSessionElementIgnoresWhatItCannotPlace) {
    QVXSession session;
    session.tempoMap.push_back({0, 100, false});
    const JSONValue tempoPoint = JSONReader::parse(R"({"tick": 960, "bpm": 90})");

    Codec::appendSessionElement("tempoMap", JSONReader::parse("[1, 2]"), session);
    Codec::appendSessionElement("tempoMap", JSONReader::parse("5"), session);
    Codec::appendSessionElement("masterInserts", tempoPoint, session);
    Codec::appendSessionElement("noSuchSection", tempoPoint, session);
    EXPECT_EQ(session.tempoMap, (std::vector<QVXTempoPoint>{{0, 100, false}}));
    EXPECT_TRUE(session.tracks.empty());

    Codec::appendSessionElement("tempoMap", tempoPoint, session);
    Codec::appendSessionElement("meterMap", JSONReader::parse("{}"), session);
    Codec::appendSessionElement("additionalRulers", JSONReader::parse(R"({"kind": "tempo"})"),
                                session);
    Codec::appendSessionElement("tracks", JSONReader::parse(R"({"id": "t1"})"), session);
    EXPECT_EQ(session.tempoMap, (std::vector<QVXTempoPoint>{{0, 100, false}, {960, 90, false}}));
    EXPECT_EQ(session.meterMap, (std::vector<QVXMeterPoint>{{0, 1, 4, 4}}));
    ASSERT_EQ(session.additionalRulers.size(), 1u);
    EXPECT_EQ(session.additionalRulers[0].kind.rawValue, "tempo");
    ASSERT_EQ(session.tracks.size(), 1u);
    EXPECT_EQ(session.tracks[0].id, "t1");
}

TEST(QVXJSONCodecEntries, ElementWiseDecodingMatchesWholeObjectDecoding) {
    const JSONValue whole = JSONReader::parse(R"({
        "sampleRate": 44100,
        "tracks": [{"id": "a", "name": "A"}, {"id": "b", "kind": "aux"}],
        "tempoMap": [{"tick": 0, "bpm": 100}, {"tick": 960, "bpm": 110, "linear": true}],
        "meterMap": [{"tick": 0, "num": 3}],
        "additionalRulers": [{"kind": "timecode", "color": [1, 2, 3]}]
    })");
    const QVXSession expected = Codec::decodeSession(*whole.getObject());

    JSONObject rest = *whole.getObject();
    QVXSession streamed;
    const char* sections[] = {"tracks", "tempoMap", "meterMap", "additionalRulers"};
    for (const char* section : sections)
        rest.erase(section);
    streamed = Codec::decodeSession(rest);
    for (const char* section : sections) {
        for (const JSONValue& element : *whole.find(section)->getArray())
            Codec::appendSessionElement(section, element, streamed);
    }
    EXPECT_EQ(JSONWriter::write(Codec::encodeSession(streamed)),
              JSONWriter::write(Codec::encodeSession(expected)));
    EXPECT_EQ(streamed.tracks, expected.tracks);
}

}  // namespace
}  // namespace mavrelund
