#include "catalog/registry/PluginRegistryCanonicalJSON.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

std::string canonical(const CatalogJSON& value) {
    const Bytes bytes = PluginRegistryCanonicalJSON::data(value);
    return std::string(bytes.begin(), bytes.end());
}

std::string canonicalOfText(std::string_view text) {
    return canonical(PluginCatalogStrictJSON::parse(text));
}

TEST(PluginRegistryCanonicalJSON, WritesTheCanonicalForm) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"members sorted", R"({"b":1,"a":[true,null]})", R"({"a":[true,null],"b":1})"},
        {"scalar order A B a ab", R"({"a":0,"B":0,"ab":0,"A":0})", R"({"A":0,"B":0,"a":0,"ab":0})"},
        {"scalar order B a ab b", R"({"b":0,"a":0,"ab":0,"B":0})", R"({"B":0,"a":0,"ab":0,"b":0})"},
        {"underscore between B and a", R"({"a":0,"_":0,"B":0})", R"({"B":0,"_":0,"a":0})"},
        {"non-ASCII name after ASCII", "{\"\xC3\xA9\":1,\"z\":2}", R"({"z":2,"\u00e9":1})"},
        {"negative integer", "-5", "-5"},
        {"largest unsigned", "18446744073709551615", "18446744073709551615"},
        {"number text kept", "1e2", "1e2"},
        {"number text 24.0 kept", "24.0", "24.0"},
        {"DEL", R"("\u007f")", R"("\u007f")"},
        {"e acute raw", "\"\xC3\xA9\"", R"("\u00e9")"},
        {"astral scalar", "\"\xF0\x9F\x98\x80\"", R"("\ud83d\ude00")"},
        {"tab", R"("a\tb")", R"("a\tb")"},
        {"tab escaped as u", R"("\u0009")", R"("\t")"},
        {"vertical tab", R"("\u000B")", R"("\u000b")"},
        {"escape", R"("\u001B")", R"("\u001b")"},
        {"solidus not escaped", R"("a\/b")", R"("a/b")"},
        {"quote and backslash", R"("\"\\")", R"("\"\\")"},
        {"controls", R"("\b\f\n\r")", R"("\b\f\n\r")"},
        {"nested empty containers", R"({"y":[],"x":{}})", R"({"x":{},"y":[]})"},
        {"white space dropped", " { \"a\" : [ 1 , 2 ] } ", R"({"a":[1,2]})"},
        {"booleans", "[false,true]", "[false,true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canonicalOfText(c.input), c.expected);
    }
}

TEST(PluginRegistryCanonicalJSON, MadeInMemoryValues) {
    EXPECT_EQ(canonical(CatalogJSON(std::int64_t{-5})), "-5");
    EXPECT_EQ(canonical(CatalogJSON(std::numeric_limits<std::uint64_t>::max())),
              "18446744073709551615");
    EXPECT_EQ(canonical(CatalogJSON(std::numeric_limits<std::int64_t>::min())),
              "-9223372036854775808");
    EXPECT_EQ(canonical(CatalogJSON(0.5)), "0.5");
    EXPECT_EQ(canonical(CatalogJSON(std::numeric_limits<double>::infinity())), "null");
    // Ill-formed UTF-8 cannot come from the reader; made in memory it is still written as
    // ASCII, one replacement escape per offending byte.
    EXPECT_EQ(canonical(CatalogJSON(std::string("a\xFF\xC3"))), R"("a\ufffd\ufffd")");
    EXPECT_EQ(canonical(CatalogJSON(std::string("\xED\xA0\x80"))), R"("\ufffd\ufffd\ufffd")");
}

TEST(PluginRegistryCanonicalJSON, CanonicalDocumentsRewriteToTheSameBytes) {
    const std::vector<std::string> documents = {
        R"({"A":{"x":[1,-2,3.5,1e-7]},"a":"\u00e9\ud83d\ude00\t","b":null})",
        R"([{},[],"",0,18446744073709551615,-9223372036854775808])",
        R"({"rowDigest":"00","source":"official","z":{"k":"a/b \"q\" \\"}})",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        const std::string once = canonicalOfText(document);
        EXPECT_EQ(canonicalOfText(once), once);
        for (const char c : once)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
    }
}

TEST(PluginRegistryCanonicalJSON, ScalarOrder) {
    using PluginRegistryCanonicalJSON::scalarPrecedes;
    EXPECT_TRUE(scalarPrecedes("Z", "a"));
    EXPECT_TRUE(scalarPrecedes("a", "ab"));
    EXPECT_FALSE(scalarPrecedes("ab", "a"));
    EXPECT_FALSE(scalarPrecedes("a", "a"));
    EXPECT_TRUE(scalarPrecedes("z", "\xC3\xA9"));
    // U+FF21 against U+1F600: scalar order, which UTF-16 order would reverse.
    EXPECT_TRUE(scalarPrecedes("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"));
    std::vector<std::string> keys = {"b", "a", "ab", "B"};
    PluginRegistryCanonicalJSON::sortKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b"}));
}

TEST(PluginRegistryCanonicalJSON, WriteStringAppends) {
    Bytes out = {'x'};
    PluginRegistryCanonicalJSON::writeString("\xC3\xA9/", out);
    EXPECT_EQ(std::string(out.begin(), out.end()), R"(x"\u00e9/")");
}

}  // namespace
}  // namespace mavrelund
