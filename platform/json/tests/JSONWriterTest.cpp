#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json/JSONReader.hpp"

namespace mavrelund {
namespace {

JSONWriteOptions pretty() {
    JSONWriteOptions options;
    options.pretty = true;
    return options;
}

TEST(JSONWriter, WritesScalarsCompactly) {
    struct Case {
        const char* name;
        JSONValue value;
        const char* expected;
    };
    const Case cases[] = {
        {"null", JSONValue(), "null"},
        {"true", JSONValue(true), "true"},
        {"false", JSONValue(false), "false"},
        {"int64 min", JSONValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {"uint64 max", JSONValue(std::numeric_limits<std::uint64_t>::max()),
         "18446744073709551615"},
        {"integral double", JSONValue(1.0), "1"},
        {"hundred", JSONValue(100.0), "100"},
        {"tenth", JSONValue(0.1), "0.1"},
        {"one and a half", JSONValue(1.5), "1.5"},
        {"1e21", JSONValue(1e21), "1e+21"},
        {"small", JSONValue(1e-7), "1e-07"},
        {"negative zero", JSONValue(-0.0), "-0"},
        {"smallest subnormal", JSONValue(5e-324), "5e-324"},
        {"largest double", JSONValue(1.7976931348623157e308), "1.7976931348623157e+308"},
        {"empty string", JSONValue(""), "\"\""},
        {"empty array", JSONValue(JSONArray{}), "[]"},
        {"empty object", JSONValue(JSONObject{}), "{}"},
        {"read number is written from its value", JSONReader::parse("1.50"), "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSONWriter::write(c.value), c.expected);
    }
}

TEST(JSONWriter, EscapesOnlyWhatJSONRequires) {
    struct Case {
        const char* name;
        std::string text;
        bool escapeSlashes;
        std::string expected;
    };
    const Case cases[] = {
        {"quote and backslash", "a\"b\\c", false, R"("a\"b\\c")"},
        {"named controls", "\b\f\n\r\t", false, R"("\b\f\n\r\t")"},
        {"other controls in lower-case hex", std::string("\0\x01\x1f", 3), false,
         R"("\u0000\u0001\u001f")"},
        {"DEL as is", "\x7f", false, "\"\x7f\""},
        {"non-ASCII as is", "\xC3\xA9\xF0\x9F\x98\x80", false, "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        {"line separator as is", "\xE2\x80\xA8", false, "\"\xE2\x80\xA8\""},
        {"slash as is", "a/b", false, R"("a/b")"},
        {"slash escaped", "a/b//", true, R"("a\/b\/\/")"},
        {"escapes around plain runs", "x\ny\"z", true, R"("x\ny\"z")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSONWriteOptions options;
        options.escapeSlashes = c.escapeSlashes;
        EXPECT_EQ(JSONWriter::write(JSONValue(c.text), options), c.expected);
        // Keys take the same path.
        EXPECT_EQ(JSONWriter::write(JSONValue(JSONObject{{c.text, 0}}), options),
                  "{" + c.expected + ":0}");
        // And what was written reads back as the same text.
        EXPECT_EQ(JSONReader::parse(c.expected), JSONValue(c.text));
    }
}

TEST(JSONWriter, SortsKeysByCodePoint) {
    // U+FF5E sorts before U+1F600 by code point (and UTF-8 bytes), after it by UTF-16 units.
    const JSONObject object{
        {"b", 1},  {"\xF0\x9F\x98\x80", 2}, {"a", 3}, {"B", 4}, {"\xEF\xBD\x9E", 5},
        {"aa", 6}, {"\xC3\xA9", 7},         {"", 8}};
    EXPECT_EQ(JSONWriter::write(JSONValue(object)),
              "{\"\":8,\"B\":4,\"a\":3,\"aa\":6,\"b\":1,\"\xC3\xA9\":7,\"\xEF\xBD\x9E\":5,"
              "\"\xF0\x9F\x98\x80\":2}");
    JSONWriteOptions unsorted;
    unsorted.sortedKeys = false;
    EXPECT_EQ(JSONWriter::write(
                  JSONValue(JSONObject{{"b", 1}, {"a", JSONObject{{"d", 0}, {"c", 0}}}}), unsorted),
              R"({"b":1,"a":{"d":0,"c":0}})");
    EXPECT_EQ(
        JSONWriter::write(JSONValue(JSONObject{{"b", 1}, {"a", JSONObject{{"d", 0}, {"c", 0}}}})),
        R"({"a":{"c":0,"d":0},"b":1})");
}

TEST(JSONWriter, PrettyLayoutMatchesPlatformWriter) {
    struct Case {
        const char* name;
        JSONValue value;
        const char* expected;
    };
    const Case cases[] = {
        {"scalar", JSONValue(1), "1"},
        {"empty object", JSONValue(JSONObject{}), "{}"},
        {"empty array", JSONValue(JSONArray{}), "[]"},
        {"flat array", JSONValue(JSONArray{1, "x"}), "[\n  1,\n  \"x\"\n]"},
        {"nested",
         JSONValue(JSONObject{
             {"c", "x"},
             {"a", JSONArray{1, JSONObject{{"b", nullptr}}, JSONArray{}, JSONObject{}}}}),
         "{\n"
         "  \"a\" : [\n"
         "    1,\n"
         "    {\n"
         "      \"b\" : null\n"
         "    },\n"
         "    [],\n"
         "    {}\n"
         "  ],\n"
         "  \"c\" : \"x\"\n"
         "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = JSONWriter::write(c.value, pretty());
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(JSONReader::parse(text), c.value);
    }
}

TEST(JSONWriter, CanonicalTextsRoundTrip) {
    const char* texts[] = {
        "null",
        "true",
        "[]",
        "{}",
        "0",
        "-1",
        "0.1",
        "-2.5",
        "1e+21",
        "5e-324",
        "18446744073709551615",
        "-9223372036854775808",
        "18446744073709551616",
        R"("\"\\\n\u0001é😀/")",
        R"([1,-2,3.5,"x",null,true,[],{}])",
        R"({"":0,"a":{"b":[null,false,{"c":"d"}]},"z":[[[]]]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JSONWriter::write(JSONReader::parse(text)), text);
    }
}

TEST(JSONWriter, RefusesWhatCouldNotBeReadBack) {
    struct Case {
        const char* name;
        JSONValue value;
        JSONWriteError::Kind kind;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"NaN", JSONValue(std::nan("")), JSONWriteError::Kind::nonFiniteNumber},
        {"infinity", JSONValue(inf), JSONWriteError::Kind::nonFiniteNumber},
        {"negative infinity in object", JSONValue(JSONObject{{"a", JSONArray{-inf}}}),
         JSONWriteError::Kind::nonFiniteNumber},
        {"read number too large for a double", JSONValue(*JSONNumber::fromText("1e400")),
         JSONWriteError::Kind::nonFiniteNumber},
        {"cut UTF-8 string", JSONValue("ab\xC3"), JSONWriteError::Kind::invalidUTF8},
        {"surrogate in string", JSONValue("\xED\xA0\x80"), JSONWriteError::Kind::invalidUTF8},
        {"overlong in key", JSONValue(JSONObject{{"\xC0\xAF", 1}}),
         JSONWriteError::Kind::invalidUTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const JSONWriteOptions& options : {JSONWriteOptions{}, pretty()}) {
            try {
                JSONWriter::write(c.value, options);
                ADD_FAILURE() << "written";
            } catch (const JSONWriteError& error) {
                EXPECT_EQ(error.kind, c.kind);
                EXPECT_EQ(error.what(), JSONWriteError::reasonText(c.kind));
            }
        }
    }
}

// Output far beyond any first buffer, with escapes where the text must grow mid-string.
TEST(JSONWriter, LongOutputIsWrittenWhole) {
    std::string raw;
    std::string escaped = "\"";
    for (int i = 0; i < 2000; ++i) {
        raw += "ab\n\x01\"";
        escaped += "ab\\n\\u0001\\\"";
    }
    escaped += '"';
    JSONArray array;
    std::string expected = "[";
    for (int i = 0; i < 300; ++i) {
        array.push_back(JSONObject{{"z", i}, {"a", raw}});
        expected += (i > 0 ? "," : "");
        expected += "{\"a\":";
        expected += escaped;
        expected += ",\"z\":";
        expected += std::to_string(i);
        expected += '}';
    }
    expected += ']';
    const JSONValue value(std::move(array));
    EXPECT_EQ(JSONWriter::write(value), expected);
    EXPECT_EQ(JSONWriter::writeBytes(value), Bytes(expected.begin(), expected.end()));
}

TEST(JSONWriter, BytesMatchText) {
    const JSONValue value = JSONObject{{"k", JSONArray{1, 2.5, "é"}}};
    const std::string text = JSONWriter::write(value, pretty());
    EXPECT_EQ(JSONWriter::writeBytes(value, pretty()), Bytes(text.begin(), text.end()));
}

}  // namespace
}  // namespace mavrelund
