#include "catalog/store/PluginCatalogCanonicalJSON.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace mavrelund {
namespace {

CatalogJSON read(const std::string& text) {
    return PluginCatalogStrictJSON::parse(text);
}

TEST(PluginCatalogCanonicalJSON, Texts) {
    struct Case {
        const char* name;
        CatalogJSON value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"members sorted, no spaces", JSONObject{{"b", 1}, {"a", JSONArray{true, nullptr}}},
         "{\"a\":[true,null],\"b\":1}"},
        {"upper case, underscore, lower case", JSONObject{{"a", 1}, {"B", 2}, {"_", 3}},
         "{\"B\":2,\"_\":3,\"a\":1}"},
        {"prefix first", JSONObject{{"ab", 1}, {"a", 2}, {"", 3}}, "{\"\":3,\"a\":2,\"ab\":1}"},
        {"outside the BMP before U+FF01",
         JSONObject{{"x\xEF\xBC\x81", 1}, {"x\xF0\x9F\x98\x80", 2}},
         "{\"x\xF0\x9F\x98\x80\":2,\"x\xEF\xBC\x81\":1}"},
        {"U+FFFF before U+10000? no: surrogates come first",
         JSONObject{{"\xEF\xBF\xBF", 1}, {"\xF0\x90\x80\x80", 2}},
         "{\"\xF0\x90\x80\x80\":2,\"\xEF\xBF\xBF\":1}"},
        {"below U+D800 before the surrogates",
         JSONObject{{"\xF0\x90\x80\x80", 1}, {"\xED\x9F\xBF", 2}},
         "{\"\xED\x9F\xBF\":2,\"\xF0\x90\x80\x80\":1}"},
        {"two-byte letters by code point", JSONObject{{"\xC3\xA9", 1}, {"\xC3\xA0", 2}, {"z", 3}},
         "{\"z\":3,\"\xC3\xA0\":2,\"\xC3\xA9\":1}"},
        {"escapes of the table",
         std::string("\t\x01/\xC3\xA9\"\\\b\f\n\r\x1F\x7F\xE2\x80\xA8\xE2\x80\xA9") + '\0',
         "\"\\t\\u0001/\xC3\xA9\\\"\\\\\\b\\f\\n\\r\\u001f\x7F\xE2\x80\xA8\xE2\x80\xA9\\u0000\""},
        {"negative integer", JSONNumber(std::int64_t{-5}), "-5"},
        {"smallest integer", JSONNumber(std::numeric_limits<std::int64_t>::min()),
         "-9223372036854775808"},
        {"largest unsigned", JSONNumber(std::uint64_t{18446744073709551615u}),
         "18446744073709551615"},
        {"number keeps its text", *JSONNumber::fromText("1e+05"), "1e+05"},
        {"empty object", JSONObject{}, "{}"},
        {"empty array", JSONArray{}, "[]"},
        {"empty string", std::string(), "\"\""},
        {"literals", JSONArray{true, false, nullptr}, "[true,false,null]"},
        {"in-memory double in shortest form", JSONNumber(0.1), "0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PluginCatalogCanonicalJSON::text(c.value), c.text);
    }
}

TEST(PluginCatalogCanonicalJSON, CanonicalityTest) {
    struct Case {
        const char* name;
        std::string bytes;
        bool canonical;
    };
    const std::vector<Case> cases = {
        {"one member", "{\"a\":1}", true},
        {"nested and sorted", "{\"B\":[1,\"x\",{}],\"_\":null,\"a\":{\"c\":1.5}}", true},
        {"raw e-acute", "\"\xC3\xA9\"", true},
        {"lower-case control escape", "\"\\u001f\"", true},
        {"space after the brace", "{ \"a\":1}", false},
        {"trailing line break", "{\"a\":1}\n", false},
        {"members out of order", "{\"b\":1,\"a\":2}", false},
        {"escaped solidus", "\"\\/\"", false},
        {"escaped e-acute", "\"\\u00e9\"", false},
        {"upper-case escape digits", "\"\\u001F\"", false},
        {"escaped letter", "\"\\u0041\"", false},
        {"minus zero", "-0", false},
        {"minus zero inside", "[1,-0]", false},
        {"byte-order mark before it", "\xEF\xBB\xBF{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PluginCatalogCanonicalJSON::isCanonical(c.bytes), c.canonical);
    }
    EXPECT_THROW(PluginCatalogCanonicalJSON::isCanonical("{\"a\":1.50}"), PluginCatalogFailure);
}

TEST(PluginCatalogCanonicalJSON, CanonicalTextReadsBackAndIsAFixedPoint) {
    const std::string document =
        " {\"z\" : [1, -0, 18446744073709551615, 2.5e-3, \"\\u00e9\\/\\t\\ud83d\\ude00\"],"
        " \"\\u0041\": {\"e\xCC\x81\": false}, \"\xEF\xBC\x81\": null} ";
    const CatalogJSON value = read(document);
    const std::string canonical = PluginCatalogCanonicalJSON::text(value);
    const CatalogJSON again = read(canonical);
    EXPECT_TRUE(catalogJSONEqual(value, again));
    EXPECT_EQ(PluginCatalogCanonicalJSON::text(again), canonical);
    EXPECT_TRUE(PluginCatalogCanonicalJSON::isCanonical(canonical));
    EXPECT_EQ(canonical,
              "{\"A\":{\"e\xCC\x81\":false},\"z\":[1,0,18446744073709551615,2.5e-3,"
              "\"\xC3\xA9/\\t\xF0\x9F\x98\x80\"],\"\xEF\xBC\x81\":null}");
}

TEST(PluginCatalogDigest, HexDigest) {
    EXPECT_EQ(PluginCatalogDigest::hexDigest(std::string_view()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(PluginCatalogDigest::hexDigest(std::span<const std::uint8_t>()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string digest =
        PluginCatalogDigest::hexDigest(PluginCatalogCanonicalJSON::text(read("{\"a\":1}")));
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(digest, PluginCatalogDigest::hexDigest("{\"a\":1}"));
}

}  // namespace
}  // namespace mavrelund
