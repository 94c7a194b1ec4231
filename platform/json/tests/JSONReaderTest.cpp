#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/json/JSONWriter.hpp"

namespace mavrelund {
namespace {

using ErrorKind = JSONReadError::Kind;

std::string nested(const std::string& open, const std::string& close, std::size_t depth,
                   const std::string& middle = "") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += middle;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Runs the parse and reports the error it threw, so tables can compare kind and offset.
struct Outcome {
    bool threw = false;
    ErrorKind kind = ErrorKind::invalidValue;
    std::size_t offset = 0;
};

Outcome parseOutcome(std::string_view text, const JSONReadOptions& options = {}) {
    try {
        JSONReader::parse(text, options);
    } catch (const JSONReadError& error) {
        return Outcome{true, error.kind, error.offset};
    }
    return Outcome{};
}

void expectError(std::string_view text, ErrorKind kind, std::size_t offset,
                 const JSONReadOptions& options = {}) {
    const Outcome outcome = parseOutcome(text, options);
    ASSERT_TRUE(outcome.threw) << "parsed without error";
    EXPECT_EQ(outcome.kind, kind) << JSONReadError::reasonText(outcome.kind);
    EXPECT_EQ(outcome.offset, offset);
}

TEST(JSONReader, ParsesValidDocuments) {
    struct Case {
        const char* name;
        std::string text;
        JSONValue expected;
    };
    const Case cases[] = {
        {"null", "null", JSONValue()},
        {"bool in whitespace", " \t\r\ntrue\n ", JSONValue(true)},
        {"top-level number", "42", JSONValue(42)},
        {"top-level string", "\"hi\"", JSONValue("hi")},
        {"empty array", "[]", JSONValue(JSONArray{})},
        {"empty object", "{ }", JSONValue(JSONObject{})},
        {"nested", R"({"a":[1,{"b":null}],"c":false})",
         JSONValue(JSONObject{{"a", JSONArray{1, JSONObject{{"b", nullptr}}}}, {"c", false}})},
        {"simple escapes", R"("\"\\\/\b\f\n\r\t")", JSONValue("\"\\/\b\f\n\r\t")},
        {"unicode escape", R"("\u00e9\u0041")",
         JSONValue("\xC3\xA9"
                   "A")},
        {"surrogate pair escape", R"("\ud83d\ude00")", JSONValue("\xF0\x9F\x98\x80")},
        {"escaped zero", R"("a\u0000b")", JSONValue(std::string("a\0b", 3))},
        {"raw UTF-8", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
         JSONValue("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
        {"raw DEL", "\"\x7F\"", JSONValue("\x7F")},
        {"escaped key", R"({"\u0041":1})", JSONValue(JSONObject{{"A", 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSONReader::parse(c.text), c.expected);
    }
}

TEST(JSONReader, ReportsEachErrorWithItsOffset) {
    struct Case {
        const char* name;
        std::string text;
        ErrorKind kind;
        std::size_t offset;
    };
    const Case cases[] = {
        {"empty", "", ErrorKind::unexpectedEnd, 0},
        {"only whitespace", "  \n", ErrorKind::unexpectedEnd, 3},
        {"open array", "[1,", ErrorKind::unexpectedEnd, 3},
        {"open object after key", R"({"a")", ErrorKind::unexpectedEnd, 4},
        {"open string", "\"abc", ErrorKind::unexpectedEnd, 4},
        {"cut literal", "tru", ErrorKind::unexpectedEnd, 3},
        {"bad literal", "[nulx]", ErrorKind::invalidValue, 4},
        {"stray character", "[1,x]", ErrorKind::invalidValue, 3},
        {"byte order mark", "\xEF\xBB\xBF{}", ErrorKind::invalidValue, 0},
        {"zero byte as document", std::string("\0", 1), ErrorKind::invalidValue, 0},
        {"missing comma in array", "[1 2]", ErrorKind::expectedCommaOrBracket, 3},
        {"missing comma in object", R"({"a":1 "b":2})", ErrorKind::expectedCommaOrBrace, 7},
        {"missing colon", R"({"a" 1})", ErrorKind::expectedColon, 5},
        {"number as key", "{1:2}", ErrorKind::expectedKey, 1},
        {"trailing comma in array", "[1,]", ErrorKind::invalidValue, 3},
        {"trailing comma in object", R"({"a":1,})", ErrorKind::expectedKey, 7},
        {"bad escape", R"(["\x"])", ErrorKind::invalidEscape, 2},
        {"escape cut by end", "\"\\", ErrorKind::unexpectedEnd, 1},
        {"bad hex", R"("\u12G4")", ErrorKind::invalidUnicodeEscape, 1},
        {"lone high surrogate", R"("\ud800")", ErrorKind::invalidUnicodeEscape, 1},
        {"high surrogate then letter", R"("\ud800\u0041")", ErrorKind::invalidUnicodeEscape, 1},
        {"lone low surrogate", R"("ab\udc00")", ErrorKind::invalidUnicodeEscape, 3},
        {"lone low surrogate after pair", R"(["\ud83d\ude00\uDFFF"])",
         ErrorKind::invalidUnicodeEscape, 14},
        {"lone low surrogate in key after escaped quote", R"({"\\\"\udfff":1})",
         ErrorKind::invalidUnicodeEscape, 6},
        {"raw tab in string", "\"a\tb\"", ErrorKind::controlCharacter, 2},
        {"raw zero in string", std::string("\"a\0b\"", 5), ErrorKind::controlCharacter, 2},
        {"missing fraction", "1.", ErrorKind::invalidNumber, 2},
        {"missing exponent", "[1e]", ErrorKind::invalidNumber, 3},
        {"lone minus", "-", ErrorKind::unexpectedEnd, 1},
        {"huge exponent", "1e400", ErrorKind::numberOutOfRange, 0},
        {"huge exponent in array", "[0,1e309]", ErrorKind::numberOutOfRange, 3},
        {"just past the largest double", "-1.7976931348623159e308", ErrorKind::numberOutOfRange, 0},
        {"mantissa times exponent too large", "10e308", ErrorKind::numberOutOfRange, 0},
        {"400 integer digits", std::string(400, '9'), ErrorKind::numberOutOfRange, 0},
        {"leading zero", "01", ErrorKind::trailingData, 1},
        {"second value", "1 2", ErrorKind::trailingData, 2},
        {"extra bracket", "[1]]", ErrorKind::trailingData, 3},
        {"zero byte after value", std::string("[]\0", 3), ErrorKind::trailingData, 2},
        {"garbage after object", "{} x", ErrorKind::trailingData, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(c.text, c.kind, c.offset);
    }
}

TEST(JSONReader, ErrorTextNamesReasonAndByte) {
    try {
        JSONReader::parse("[\"ab\xC0\xAF\"]");
        FAIL() << "parsed invalid UTF-8";
    } catch (const JSONReadError& error) {
        EXPECT_EQ(error.reason, "invalid UTF-8");
        EXPECT_EQ(error.offset, 4u);
        EXPECT_STREQ(error.what(), "invalid UTF-8 at byte 4");
    }
}

TEST(JSONReader, ValidatesUTF8InStringsAndKeys) {
    struct Case {
        const char* name;
        std::string bytes;  // placed inside a string, then inside a key
        bool valid;
    };
    const Case cases[] = {
        {"two-byte", "\xC3\xA9", true},
        {"last before surrogates U+D7FF", "\xED\x9F\xBF", true},
        {"first after surrogates U+E000", "\xEE\x80\x80", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"overlong slash C0 AF", "\xC0\xAF", false},
        {"overlong C1 BF", "\xC1\xBF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate U+D800", "\xED\xA0\x80", false},
        {"surrogate U+DFFF", "\xED\xBF\xBF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"byte FF", "\xFF", false},
        {"lone continuation", "\x80", false},
        {"cut two-byte", "\xC3", false},
        {"cut three-byte", "\xE2\x82", false},
        {"missing continuation", "\xE2\x28\xA1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string asString = "[\"ab" + c.bytes + "\"]";
        const std::string asKey = "{\"ab" + c.bytes + "\":1}";
        if (c.valid) {
            EXPECT_EQ(JSONReader::parse(asString), JSONValue(JSONArray{"ab" + c.bytes}));
            EXPECT_EQ(JSONReader::parse(asKey), JSONValue(JSONObject{{"ab" + c.bytes, 1}}));
        } else {
            expectError(asString, ErrorKind::invalidUTF8, 4);
            expectError(asKey, ErrorKind::invalidUTF8, 4);
        }
    }
    // A bad sequence is found wherever it sits, with escapes and pairs before it.
    expectError(R"(["\\\"\ud83d\ude00\u0041)"
                "\xC0\xAF\"]",
                ErrorKind::invalidUTF8, 24);
    // The earlier of two problems in one string is the one reported.
    expectError(R"(["\udc00)"
                "\xFF\"]",
                ErrorKind::invalidUnicodeEscape, 2);
    expectError(
        "[\"\xFF"
        R"(\udc00"])",
        ErrorKind::invalidUTF8, 2);
}

TEST(JSONReader, DepthLimitHoldsExactly) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxDepth;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at default limit", nested("[", "]", 512), 512, true},
        {"arrays one over default limit", nested("[", "]", 513), 512, false},
        {"objects at default limit", nested("{\"k\":", "}", 512, "0"), 512, true},
        {"objects one over default limit", nested("{\"k\":", "}", 513, "0"), 512, false},
        {"mixed at limit", nested("{\"k\":[", "]}", 256), 512, true},
        {"mixed one over", "[" + nested("{\"k\":[", "]}", 256) + "]", 512, false},
        {"small limit", "[[[]]]", 3, true},
        {"small limit one over", "[[[[]]]]", 3, false},
        {"zero allows scalars only", "1", 0, true},
        {"zero refuses containers", "[]", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSONReadOptions options;
        options.maxDepth = c.maxDepth;
        const Outcome outcome = parseOutcome(c.text, options);
        EXPECT_EQ(!outcome.threw, c.accepted);
        if (outcome.threw) {
            EXPECT_EQ(outcome.kind, ErrorKind::nestingTooDeep);
        }
    }
    // The offending bracket is the one reported.
    expectError(nested("[", "]", 513), ErrorKind::nestingTooDeep, 512);
}

TEST(JSONReader, DeepestTreeCopiesComparesWritesAndDestroys) {
    const std::string text = nested("[{\"a\":", "}]", 256, "0");  // 512 levels
    {
        const JSONValue tree = JSONReader::parse(text);
        const JSONValue copy = tree;
        EXPECT_EQ(copy, tree);
        EXPECT_EQ(JSONWriter::write(tree), text);
    }
    // Hostile nesting far beyond the limit is refused without exhausting the stack.
    expectError(std::string(1'000'000, '['), ErrorKind::nestingTooDeep, 512);
}

TEST(JSONReader, BigNumbersKeepKindAndText) {
    struct Case {
        const char* text;
        JSONNumber::Kind kind;
        double asDouble;
    };
    const Case cases[] = {
        {"9223372036854775807", JSONNumber::Kind::signedInteger, 9223372036854775807.0},
        {"-9223372036854775808", JSONNumber::Kind::signedInteger, -9223372036854775808.0},
        {"9223372036854775808", JSONNumber::Kind::unsignedInteger, 9223372036854775808.0},
        {"18446744073709551616", JSONNumber::Kind::floating, 18446744073709551616.0},
        {"-0", JSONNumber::Kind::signedInteger, 0.0},
        {"1.5", JSONNumber::Kind::floating, 1.5},
        {"1.50", JSONNumber::Kind::floating, 1.5},
        {"1e-400", JSONNumber::Kind::floating, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JSONValue array = JSONReader::parse(std::string("[") + c.text + "]");
        const JSONNumber& number = *(*array.getArray())[0].getNumber();
        EXPECT_EQ(number.kind(), c.kind);
        EXPECT_EQ(number.asDouble(), c.asDouble);
        EXPECT_EQ(number.text(), c.text);
    }
    EXPECT_EQ(JSONReader::parse("9223372036854775807").getNumber()->asInt64(),
              std::optional<std::int64_t>(9223372036854775807));
    EXPECT_EQ(JSONReader::parse("18446744073709551615").getNumber()->asUInt64(),
              std::optional<std::uint64_t>(18446744073709551615u));
    EXPECT_EQ(JSONReader::parse("18446744073709551616").getNumber()->asUInt64(), std::nullopt);
}

std::vector<std::string> keysOf(const JSONValue& value) {
    std::vector<std::string> keys;
    for (const auto& member : *value.getObject())
        keys.push_back(member.first);
    return keys;
}

TEST(JSONReader, LaterDuplicateKeyWinsInFirstPosition) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> keys;
        JSONValue expected;
    };
    // Objects of more than a few members take a different path, so both sizes are here.
    std::string large = "{";
    std::vector<std::string> largeKeys;
    JSONObject largeExpected;
    for (int i = 0; i < 40; ++i) {
        large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        largeKeys.push_back("k" + std::to_string(i));
        largeExpected.set("k" + std::to_string(i), i % 3 == 0 ? JSONValue(-i) : JSONValue(i));
    }
    for (int i = 39; i >= 0; --i) {
        if (i % 3 == 0)
            large += "\"k" + std::to_string(i) + "\":" + std::to_string(-i) + ",";
    }
    large.back() = '}';

    const Case cases[] = {
        {"simple", R"({"a":1,"b":2,"a":3})", {"a", "b"}, JSONValue(JSONObject{{"a", 3}, {"b", 2}})},
        {"three times",
         R"({"a":1,"a":2,"b":0,"a":[3]})",
         {"a", "b"},
         JSONValue(JSONObject{{"a", JSONArray{3}}, {"b", 0}})},
        {"container replaced by scalar",
         R"({"a":{"x":[1,2]},"a":null})",
         {"a"},
         JSONValue(JSONObject{{"a", nullptr}})},
        {"escaped and raw spelling are one key",
         R"({"\u0061":1,"a":2})",
         {"a"},
         JSONValue(JSONObject{{"a", 2}})},
        {"large", large, largeKeys, JSONValue(largeExpected)},
        // Keys in ascending order until a repeat or a step back.
        {"repeat after ascending run",
         R"({"a":1,"b":2,"b":3})",
         {"a", "b"},
         JSONValue(JSONObject{{"a", 1}, {"b", 3}})},
        {"prefix before longer key",
         R"({"a":1,"ab":2})",
         {"a", "ab"},
         JSONValue(JSONObject{{"a", 1}, {"ab", 2}})},
        {"longer key before prefix",
         R"({"ab":1,"a":2})",
         {"ab", "a"},
         JSONValue(JSONObject{{"ab", 1}, {"a", 2}})},
        {"empty key repeated", R"({"":1,"":2})", {""}, JSONValue(JSONObject{{"", 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue value = JSONReader::parse(c.text);
        EXPECT_EQ(keysOf(value), c.keys);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(JSONReader, TrailingCommasOnlyWhenAllowed) {
    JSONReadOptions lenient;
    lenient.allowTrailingCommas = true;
    EXPECT_EQ(JSONReader::parse("[1,2,]", lenient), JSONValue(JSONArray{1, 2}));
    EXPECT_EQ(JSONReader::parse(R"({"a":[],})", lenient),
              JSONValue(JSONObject{{"a", JSONArray{}}}));
    struct Case {
        const char* text;
        ErrorKind kind;
        std::size_t offset;
    };
    const Case stillWrong[] = {
        {"[,]", ErrorKind::invalidValue, 1},
        {"[1,,]", ErrorKind::invalidValue, 3},
        {"{,}", ErrorKind::expectedKey, 1},
        {"[1,]]", ErrorKind::trailingData, 4},
    };
    for (const Case& c : stillWrong) {
        SCOPED_TRACE(c.text);
        expectError(c.text, c.kind, c.offset, lenient);
    }
    expectError("[1,2,]", ErrorKind::invalidValue, 5);
}

// Quadratic work on these objects would take minutes; the bound only has to tell that apart
// from n log n, also in sanitizer builds, which run several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto wideObjectBound = std::chrono::seconds(10);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr auto wideObjectBound = std::chrono::seconds(10);
#else
constexpr auto wideObjectBound = std::chrono::seconds(1);
#endif
#else
constexpr auto wideObjectBound = std::chrono::seconds(1);
#endif

TEST(JSONReader, HostileWideObjectsStayFast) {
    constexpr int count = 200'000;
    struct Case {
        const char* name;
        std::string (*key)(int);
        std::size_t members;
    };
    const Case cases[] = {
        {"distinct keys", [](int i) { return "key" + std::to_string(i); }, count},
        {"one key repeated", [](int) { return std::string("same"); }, 1},
        {"long shared prefix",
         [](int i) { return std::string(100, 'p') + std::to_string(i % 1000); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "{";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ',';
            text += '"' + c.key(i) + "\":" + std::to_string(i);
        }
        text += '}';
        const auto start = std::chrono::steady_clock::now();
        const JSONValue value = JSONReader::parse(text);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, wideObjectBound);
        ASSERT_TRUE(value.isObject());
        EXPECT_EQ(value.getObject()->size(), c.members);
        // The last occurrence of the first key supplies its value.
        const JSONValue& first = value.getObject()->members().front().second;
        const int lastOfFirst = c.members == count ? 0 : count - static_cast<int>(c.members);
        EXPECT_EQ(first, JSONValue(lastOfFirst));
    }
}

}  // namespace
}  // namespace mavrelund
