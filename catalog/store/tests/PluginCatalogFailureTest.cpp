#include "catalog/store/PluginCatalogFailure.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Code = PluginCatalogErrorCode;

TEST(PluginCatalogFailure, EveryCodeRoundTripsThroughItsRawValue) {
    const std::vector<std::string> raw = {
        "catalogUnavailable", "catalogTooLarge",       "resourceLimit",
        "invalidJSON",        "duplicateKey",          "unknownField",
        "nonCanonical",       "unsupportedSchema",     "unknownKey",
        "wrongDomain",        "badSignature",          "rollback",
        "revisionFork",       "brokenLineage",         "semanticInvalid",
        "identityCollision",  "incompleteDisposition", "relationRevoked",
        "cacheWriteFailed",   "rollbackStateFailed",   "missingInventoryAuthority",
    };
    const auto cases = allCases<Code>();
    ASSERT_EQ(cases.size(), 21u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(raw[i]);
        EXPECT_EQ(static_cast<std::size_t>(cases[i]), i);  // declaration order
        EXPECT_EQ(toRaw(cases[i]), raw[i]);
        EXPECT_EQ(fromRaw<Code>(raw[i]), cases[i]);
    }
}

TEST(PluginCatalogFailure, OnlyTheExactRawValuesMakeACode) {
    for (const char* text : {"", "InvalidJSON", "invalidjson", "INVALIDJSON", "invalidJSON ",
                             " invalidJSON", "rollback2", "catalog"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRaw<Code>(text), std::nullopt);
    }
}

TEST(PluginCatalogFailure, DescriptionText) {
    struct Case {
        Code code;
        std::string detail;
        std::string description;
    };
    const std::vector<Case> cases = {
        {Code::invalidJSON, "unterminated string", "invalidJSON: unterminated string"},
        {Code::badSignature, "", "badSignature"},
        {Code::nonCanonical, " ", "nonCanonical:  "},
        {Code::cacheWriteFailed, "unsafe head parent /x mode=493",
         "cacheWriteFailed: unsafe head parent /x mode=493"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const PluginCatalogFailure failure(c.code, c.detail);
        EXPECT_EQ(std::string(failure.what()), c.description);
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.detail, c.detail);
    }
}

TEST(PluginCatalogFailure, EqualityIsOverCodeAndDetail) {
    EXPECT_EQ(PluginCatalogFailure(Code::invalidJSON, "key"),
              PluginCatalogFailure(Code::invalidJSON, "key"));
    EXPECT_NE(PluginCatalogFailure(Code::invalidJSON, "key"),
              PluginCatalogFailure(Code::invalidJSON, "token"));
    EXPECT_NE(PluginCatalogFailure(Code::invalidJSON, "key"),
              PluginCatalogFailure(Code::unknownField, "key"));
    EXPECT_NE(PluginCatalogFailure(Code::invalidJSON),
              PluginCatalogFailure(Code::invalidJSON, " "));
}

TEST(PluginCatalogFailure, IsTheProjectsErrorType) {
    try {
        throw PluginCatalogFailure(Code::rollback);
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "rollback");
    }
}

}  // namespace
}  // namespace mavrelund
