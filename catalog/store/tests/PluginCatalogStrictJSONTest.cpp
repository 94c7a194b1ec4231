#include "catalog/store/PluginCatalogStrictJSON.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalog/store/PluginCatalogCanonicalJSON.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund {
namespace {

using Code = PluginCatalogErrorCode;
using Limits = PluginCatalogJSONLimits;

// A typed reading of a value: numbers and strings name their case, containers are their
// canonical text.
std::string describe(const CatalogJSON& value) {
    if (const JSONNumber* number = value.getNumber()) {
        switch (number->kind()) {
            case JSONNumber::Kind::signedInteger:
                return "integer " + std::to_string(*number->asInt64());
            case JSONNumber::Kind::unsignedInteger:
                return "unsigned " + std::to_string(*number->asUInt64());
            case JSONNumber::Kind::floating:
                return "number " + std::string(number->text());
        }
    }
    if (const std::string* text = value.getString())
        return "string " + *text;
    return PluginCatalogCanonicalJSON::text(value);
}

struct Refusal {
    Code code;
    std::string detail;
};

struct Case {
    const char* name;
    std::string input;
    std::optional<std::string> value;  // describe() of the result
    std::optional<Refusal> refusal;
    Limits limits = {};
};

Case accepts(const char* name, std::string input, std::string value, Limits limits = {}) {
    return {name, std::move(input), std::move(value), std::nullopt, limits};
}

Case refuses(const char* name, std::string input, Code code, std::string detail,
             Limits limits = {}) {
    return {name, std::move(input), std::nullopt, Refusal{code, std::move(detail)}, limits};
}

Limits with(std::int64_t Limits::*field, std::int64_t value) {
    Limits limits;
    limits.*field = value;
    return limits;
}

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const CatalogJSON value = PluginCatalogStrictJSON::parse(c.input, c.limits);
            ASSERT_TRUE(c.value.has_value()) << "accepted as " << describe(value);
            EXPECT_EQ(describe(value), *c.value);
        } catch (const PluginCatalogFailure& failure) {
            ASSERT_TRUE(c.refusal.has_value()) << "refused: " << failure.what();
            EXPECT_EQ(failure, PluginCatalogFailure(c.refusal->code, c.refusal->detail))
                << failure.what();
        }
    }
}

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(PluginCatalogStrictJSON, Limits) {
    run({
        accepts("empty object with no fields allowed", "{ \t\r\n}", "{}",
                with(&Limits::objectFields, 0)),
        accepts("empty array with no items allowed", "[ ]", "[]", with(&Limits::arrayItems, 0)),
        refuses("one item with no items allowed", "[1]", Code::resourceLimit, "array",
                with(&Limits::arrayItems, 0)),
        accepts("items at the bound", "[1,2]", "[1,2]", with(&Limits::arrayItems, 2)),
        refuses("items one past the bound", "[1,2,3]", Code::resourceLimit, "array",
                with(&Limits::arrayItems, 2)),
        refuses("item count checked before the next item is read", "[1,2,", Code::resourceLimit,
                "array", with(&Limits::arrayItems, 2)),
        refuses("one member with no fields allowed", "{\"a\":1}", Code::resourceLimit, "object",
                with(&Limits::objectFields, 0)),
        accepts("members at the bound", "{\"a\":1,\"b\":2}", "{\"a\":1,\"b\":2}",
                with(&Limits::objectFields, 2)),
        refuses("members one past the bound", "{\"a\":1,\"b\":2,\"c\":3}", Code::resourceLimit,
                "object", with(&Limits::objectFields, 2)),
        accepts("21 nested arrays at the default depth", nested(21), nested(21)),
        refuses("22 nested arrays", nested(22), Code::resourceLimit, "depth"),
        accepts("scalar at depth 0 with depth 0", "1", "integer 1", with(&Limits::depth, 0)),
        refuses("array element past depth 0", "[1]", Code::resourceLimit, "depth",
                with(&Limits::depth, 0)),
        accepts("string at the bound, fast path", "\"abcd\"", "string abcd",
                with(&Limits::stringBytes, 4)),
        refuses("string past the bound, fast path", "\"abcde\"", Code::resourceLimit, "string",
                with(&Limits::stringBytes, 4)),
        accepts("string at the bound, escapes", "\"ab\\nc\"", "string ab\nc",
                with(&Limits::stringBytes, 4)),
        refuses("string past the bound, escapes", "\"ab\\ncd\"", Code::resourceLimit, "string",
                with(&Limits::stringBytes, 4)),
        accepts("escaped e-acute counts two bytes", "\"\\u00e9\\u00e9\"", "string \xC3\xA9\xC3\xA9",
                with(&Limits::stringBytes, 4)),
        refuses("escaped e-acute past the bound", "\"\\u00e9\\u00e9a\"", Code::resourceLimit,
                "string", with(&Limits::stringBytes, 4)),
        refuses("string bound before its end is seen", "\"abcdefgh", Code::resourceLimit, "string",
                with(&Limits::stringBytes, 4)),
        refuses("member name bound", "{\"abcde\":1}", Code::resourceLimit, "string",
                with(&Limits::stringBytes, 4)),
        accepts("input at the total bound", "[1]", "[1]", with(&Limits::totalBytes, 3)),
        refuses("input one byte past the total bound", "[1] ", Code::catalogTooLarge, "",
                with(&Limits::totalBytes, 3)),
        refuses("total bound before the UTF-8 check", "\xFF\xFF\xFF\xFF", Code::catalogTooLarge, "",
                with(&Limits::totalBytes, 3)),
    });
}

TEST(PluginCatalogStrictJSON, Numbers) {
    run({
        accepts("zero", "0", "integer 0"),
        accepts("minus zero reads as integer 0", "-0", "integer 0"),
        refuses("leading zero", "01", Code::nonCanonical, "leading zero"),
        refuses("negative leading zero", "-01", Code::nonCanonical, "leading zero"),
        refuses("leading zero in an array", "[00]", Code::nonCanonical, "leading zero"),
        accepts("one fraction digit zero", "1.0", "number 1.0"),
        accepts("zero point zero", "0.0", "number 0.0"),
        accepts("negative fraction", "-0.5", "number -0.5"),
        refuses("trailing fractional zero", "1.10", Code::nonCanonical, "trailing fractional zero"),
        refuses("two fractional zeros", "1.00", Code::nonCanonical, "trailing fractional zero"),
        refuses("upper-case exponent", "1E5", Code::nonCanonical, "uppercase exponent"),
        refuses("upper-case exponent after a fraction", "1.5E5", Code::nonCanonical,
                "uppercase exponent"),
        accepts("signed exponent with leading zero", "1e+05", "number 1e+05"),
        accepts("negative exponent", "25e-1", "number 25e-1"),
        refuses("point without digits", "1.", Code::invalidJSON, "fraction"),
        refuses("point before a letter", "1.e5", Code::invalidJSON, "fraction"),
        refuses("exponent without digits", "1e", Code::invalidJSON, "exponent"),
        refuses("signed exponent without digits", "1e-", Code::invalidJSON, "exponent"),
        refuses("lone minus", "-", Code::invalidJSON, "number"),
        refuses("minus before a letter", "-a", Code::invalidJSON, "number"),
        refuses("minus before a point", "-.5", Code::invalidJSON, "number"),
        refuses("overflowing double", "1e400", Code::resourceLimit, "number"),
        refuses("overflowing negative double", "-1e400", Code::resourceLimit, "number"),
        accepts("underflowing double is finite", "1e-400", "number 1e-400"),
        accepts("18 digits take the short path", "999999999999999999",
                "integer 999999999999999999"),
        accepts("18 negative digits", "-999999999999999999", "integer -999999999999999999"),
        accepts("largest signed", "9223372036854775807", "integer 9223372036854775807"),
        accepts("smallest signed", "-9223372036854775808", "integer -9223372036854775808"),
        accepts("largest signed plus one", "9223372036854775808", "unsigned 9223372036854775808"),
        accepts("largest unsigned", "18446744073709551615", "unsigned 18446744073709551615"),
        refuses("two to the 64", "18446744073709551616", Code::resourceLimit, "integer"),
        refuses("smallest signed minus one", "-9223372036854775809", Code::resourceLimit,
                "integer"),
        refuses("integer beyond any double", std::string(400, '9'), Code::resourceLimit, "number"),
        refuses("trailing letter", "1x", Code::invalidJSON, "trailing data"),
        refuses("number then garbage in an array", "[1x]", Code::invalidJSON, ""),
    });
}

TEST(PluginCatalogStrictJSON, Strings) {
    const std::string grinning = "\xF0\x9F\x98\x80";
    run({
        accepts("plain", "\"abc\"", "string abc"),
        accepts("raw non-ASCII", "\"\xC3\xA9t\xC3\xA9\"", "string \xC3\xA9t\xC3\xA9"),
        refuses("raw tab", "\"a\tb\"", Code::invalidJSON, "control"),
        refuses("raw NUL", std::string("\"a\0b\"", 5), Code::invalidJSON, "control"),
        accepts("escaped tab", "\"a\\tb\"", "string a\tb"),
        accepts("all short escapes", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "string \"\\/\b\f\n\r\t"),
        accepts("escaped NUL", "\"a\\u0000b\"", std::string("string a\0b", 10)),
        accepts("surrogate pair", "\"\\ud83d\\ude00\"", "string " + grinning),
        accepts("surrogate pair, upper-case digits", "\"\\uD83D\\uDE00\"", "string " + grinning),
        refuses("high half alone", "\"\\ud83d\"", Code::invalidJSON, "surrogate"),
        refuses("high half before a letter", "\"\\ud83da\"", Code::invalidJSON, "surrogate"),
        refuses("high half before a non-surrogate escape", "\"\\ud83d\\u0041\"", Code::invalidJSON,
                "surrogate"),
        refuses("high half before bad digits", "\"\\ud83d\\uzzzz\"", Code::invalidJSON, "unicode"),
        refuses("low half alone", "\"\\ude00\"", Code::invalidJSON, "surrogate"),
        refuses("non-hexadecimal digit", "\"\\u00G0\"", Code::invalidJSON, "unicode"),
        refuses("too few digits at the end", "\"\\u12", Code::invalidJSON, "unicode"),
        refuses("unknown escape", "\"\\x\"", Code::invalidJSON, "escape"),
        refuses("backslash ends the input", "\"ab\\", Code::invalidJSON, "escape"),
        refuses("unterminated, fast path", "\"abc", Code::invalidJSON, "unterminated string"),
        refuses("unterminated after an escape", "\"a\\nb", Code::invalidJSON,
                "unterminated string"),
        refuses("invalid UTF-8 inside a string", "\"\xC3\"", Code::invalidJSON, "UTF-8"),
        refuses("overlong UTF-8", "\"\xC0\xAF\"", Code::invalidJSON, "UTF-8"),
        refuses("encoded surrogate", "\"\xED\xA0\x80\"", Code::invalidJSON, "UTF-8"),
        accepts("byte-order mark of a string dropped",
                "\"\xEF\xBB\xBF"
                "ab\"",
                "string ab"),
        accepts("byte-order mark dropped with escapes too",
                "\"\xEF\xBB\xBF"
                "a\\nb\"",
                "string a\nb"),
        accepts("escaped byte-order mark dropped", "\"\\ufeffab\"", "string ab"),
        accepts("string that is only a byte-order mark", "\"\xEF\xBB\xBF\"", "string "),
        accepts("byte-order mark inside kept", "\"a\xEF\xBB\xBF\"", "string a\xEF\xBB\xBF"),
    });
}

TEST(PluginCatalogStrictJSON, GrammarAndDuplicates) {
    run({
        accepts("byte-order mark before the document", "\xEF\xBB\xBF{}", "{}"),
        refuses("empty input", "", Code::invalidJSON, "EOF"),
        refuses("white space only", " \n", Code::invalidJSON, "EOF"),
        refuses("two literals", "true false", Code::invalidJSON, "trailing data"),
        refuses("short null", "nul", Code::invalidJSON, "null"),
        refuses("short true", "tru", Code::invalidJSON, "true"),
        refuses("misspelt false", "falsy", Code::invalidJSON, "false"),
        refuses("literal then letters", "trueX", Code::invalidJSON, "trailing data"),
        refuses("unknown token", "x", Code::invalidJSON, "token"),
        refuses("comma before the bracket", "[1,]", Code::invalidJSON, "token"),
        refuses("missing comma", "[1 2]", Code::invalidJSON, ""),
        refuses("array ends early", "[1", Code::invalidJSON, ""),
        refuses("nothing after the bracket", "[", Code::invalidJSON, "EOF"),
        refuses("missing colon", "{\"a\" 1}", Code::invalidJSON, ""),
        refuses("bare member name", "{a:1}", Code::invalidJSON, "key"),
        refuses("comma before the brace", "{\"a\":1,}", Code::invalidJSON, "key"),
        refuses("object ends early", "{\"a\":1", Code::invalidJSON, ""),
        refuses("object ends after its brace", "{", Code::invalidJSON, "key"),
        refuses("single quotes", "['a']", Code::invalidJSON, "token"),
        refuses("form feed is no white space", "[1,\f2]", Code::invalidJSON, "token"),
        accepts("all four white-space bytes", " \t\r\n[ 1 ,\t2\r]\n", "[1,2]"),
        refuses("repeated name", "{\"a\":1,\"a\":2}", Code::duplicateKey, "a"),
        refuses("repeated name as an escape", "{\"a\":1,\"\\u0061\":2}", Code::duplicateKey, "a"),
        refuses("precomposed and combining letter", "{\"\xC3\xA9\":1,\"e\xCC\x81\":2}",
                Code::duplicateKey, "e\xCC\x81"),
        refuses("escaped and raw e-acute", "{\"\\u00e9\":1,\"\xC3\xA9\":2}", Code::duplicateKey,
                "\xC3\xA9"),
        refuses("Kelvin sign after K", "{\"K\":1,\"\xE2\x84\xAA\":2}", Code::duplicateKey,
                "\xE2\x84\xAA"),
        refuses("K after Kelvin sign", "{\"\xE2\x84\xAA\":1,\"K\":2}", Code::duplicateKey, "K"),
        accepts("names differing in case", "{\"a\":1,\"A\":2}", "{\"A\":2,\"a\":1}"),
        accepts("same name in sibling objects", "[{\"a\":1},{\"a\":2}]", "[{\"a\":1},{\"a\":2}]"),
    });
}

TEST(PluginCatalogStrictJSON, DuplicatesInWideObjects) {
    // Past the linear scan, names are looked up in a hash set; both kinds of names collide.
    Limits wide;
    wide.objectFields = 1000;
    for (const std::string& repeat : {std::string("m7"), std::string("\\u006d7"),
                                      std::string("\xC3\xA9"), std::string("e\xCC\x81")}) {
        SCOPED_TRACE(repeat);
        std::string document = "{\"\xC3\xA9\":0";
        for (int i = 0; i < 100; ++i)
            document += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
        document += ",\"" + repeat + "\":1}";
        try {
            PluginCatalogStrictJSON::parse(document, wide);
            ADD_FAILURE() << "accepted";
        } catch (const PluginCatalogFailure& failure) {
            EXPECT_EQ(failure.code, Code::duplicateKey);
        }
    }
    std::string distinct = "{";
    for (int i = 0; i < 200; ++i)
        distinct += std::string(i ? "," : "") + "\"n\xC3\xA9" + std::to_string(i) +
                    "\":" + std::to_string(i);
    distinct += "}";
    EXPECT_EQ(PluginCatalogStrictJSON::parse(distinct, wide).getObject()->size(), 200u);
}

TEST(PluginCatalogStrictJSON, Equality) {
    auto read = [](const char* text) { return PluginCatalogStrictJSON::parse(text); };
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"1", "1", true},
        {"-0", "0", true},
        {"1", "1.0", false},
        {"9223372036854775807", "9223372036854775807", true},
        {"1.5", "15e-1", false},
        {"1e5", "1e+5", false},
        {"\"\xC3\xA9\"", "\"e\xCC\x81\"", true},
        {"\"\\u00e9\"", "\"\xC3\xA9\"", true},
        {"\"a\"", "\"A\"", false},
        {"{\"a\":1,\"b\":[true,null]}", "{\"b\":[true,null],\"a\":1}", true},
        {"{\"\xC3\xA9\":1}", "{\"e\xCC\x81\":1}", true},
        {"{\"a\":1}", "{\"a\":1,\"b\":2}", false},
        {"[1,2]", "[2,1]", false},
        {"null", "false", false},
        {"[]", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(catalogJSONEqual(read(c.a), read(c.b)), c.equal);
        EXPECT_EQ(catalogJSONEqual(read(c.b), read(c.a)), c.equal);
    }
    // An `integer` and an `unsigned` of the same value are different values.
    EXPECT_FALSE(catalogJSONEqual(CatalogJSON(JSONNumber(std::int64_t{1})),
                                  CatalogJSON(JSONNumber(std::uint64_t{1}))));
}

TEST(PluginCatalogStrictJSON, RequireFieldsAndMembers) {
    const CatalogJSON value = PluginCatalogStrictJSON::parse(
        "{\"s\":\"x\",\"a\":[1],\"o\":{},\"b\":true,\"i\":-3,\"u\":18446744073709551615,"
        "\"n\":\"2\",\"d\":2.5,\"z\":7,\"big\":1e300}");
    const JSONObject& object = *value.getObject();
    const std::set<std::string> all = {"s", "a", "o", "b", "i", "u", "n", "d", "z", "big"};
    EXPECT_NO_THROW(PluginCatalogStrictJSON::requireFields(object, all, all));
    std::set<std::string> fewer = all;
    fewer.erase("d");
    try {
        PluginCatalogStrictJSON::requireFields(object, fewer, {});
        ADD_FAILURE() << "accepted";
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure, PluginCatalogFailure(Code::unknownField, "d"));
    }
    std::set<std::string> more = all;
    more.insert("missing");
    try {
        PluginCatalogStrictJSON::requireFields(object, more, more);
        ADD_FAILURE() << "accepted";
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure, PluginCatalogFailure(Code::semanticInvalid, "missing field"));
    }

    using namespace PluginCatalogStrictJSON;
    EXPECT_EQ(stringMember(object, "s"), "x");
    EXPECT_EQ(stringMember(object, "i"), std::nullopt);
    EXPECT_EQ(stringMember(object, "nothing"), std::nullopt);
    ASSERT_NE(arrayMember(object, "a"), nullptr);
    EXPECT_EQ(arrayMember(object, "a")->size(), 1u);
    EXPECT_EQ(arrayMember(object, "o"), nullptr);
    EXPECT_NE(objectMember(object, "o"), nullptr);
    EXPECT_EQ(boolMember(object, "b"), true);
    EXPECT_EQ(boolMember(object, "s"), std::nullopt);
    EXPECT_EQ(int64Member(object, "i"), -3);
    EXPECT_EQ(int64Member(object, "u"), std::nullopt);
    EXPECT_EQ(unsignedMember(object, "u"), 18446744073709551615u);
    EXPECT_EQ(unsignedMember(object, "z"), 7u);
    EXPECT_EQ(unsignedMember(object, "i"), std::nullopt);
    EXPECT_EQ(unsignedMember(object, "d"), std::nullopt);
    EXPECT_EQ(doubleMember(object, "d"), 2.5);
    EXPECT_EQ(doubleMember(object, "i"), -3.0);
    EXPECT_EQ(doubleMember(object, "u"), 18446744073709551615.0);
    EXPECT_EQ(doubleMember(object, "big"), 1e300);
    EXPECT_EQ(doubleMember(object, "n"), std::nullopt);

    // Names are found by canonical equivalence.
    const CatalogJSON accented = PluginCatalogStrictJSON::parse("{\"e\xCC\x81\":1}");
    EXPECT_EQ(int64Member(*accented.getObject(), "\xC3\xA9"), 1);
    EXPECT_NO_THROW(
        PluginCatalogStrictJSON::requireFields(*accented.getObject(), {"\xC3\xA9"}, {"\xC3\xA9"}));
}

TEST(PluginCatalogStrictJSON, ParseDouble) {
    using PluginCatalogStrictJSON::parseDouble;
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"1", 1.0},
        {"-2.5", -2.5},
        {"1e+05", 1e5},
        {"1e400", inf},
        {"-1e400", -inf},
        {"0x10", 16.0},  // strtod's own forms are its rules
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"\t1", std::nullopt},
        {"\n1", std::nullopt},
        {"\v1", std::nullopt},
        {"\f1", std::nullopt},
        {"\r1", std::nullopt},
        {std::string("\0"
                     "1",
                     2),
         std::nullopt},
        {std::string("1\0"
                     "5",
                     3),
         std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"1,5", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDouble(c.text), c.value);
    }
    const auto tiny = parseDouble("1e-400");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_TRUE(std::isfinite(*tiny));
    EXPECT_EQ(*tiny, 0.0);
    const auto smallest = parseDouble("4.9406564584124654e-324");
    ASSERT_TRUE(smallest.has_value());
    EXPECT_EQ(*smallest, std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::signbit(*parseDouble("-0")));
    EXPECT_TRUE(std::isnan(*parseDouble("nan")));
}

}  // namespace
}  // namespace mavrelund
