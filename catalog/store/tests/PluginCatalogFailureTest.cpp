#include "catalog/store/PluginCatalogFailure.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mavrelund {
namespace {

TEST(PluginCatalogFailureTest, TextIsTheRawCodeAndTheDetail) {
    EXPECT_EQ(
        std::string(PluginCatalogFailure(PluginCatalogErrorCode::invalidJSON, "unterminated string")
                        .what()),
        "invalidJSON: unterminated string");
    EXPECT_EQ(std::string(PluginCatalogFailure(PluginCatalogErrorCode::badSignature, "").what()),
              "badSignature");
}

TEST(PluginCatalogFailureTest, CodesReadBackFromTheirRawTextsOnly) {
    EXPECT_EQ(allCases<PluginCatalogErrorCode>().size(), 21u);
    for (const PluginCatalogErrorCode code : allCases<PluginCatalogErrorCode>())
        EXPECT_EQ(fromRaw<PluginCatalogErrorCode>(toRaw(code)), code);
    EXPECT_EQ(fromRaw<PluginCatalogErrorCode>("SemanticInvalid"), std::nullopt);
    EXPECT_EQ(toRaw(PluginCatalogErrorCode::missingInventoryAuthority),
              "missingInventoryAuthority");
}

TEST(PluginCatalogFailureTest, EqualByCodeAndDetail) {
    const PluginCatalogFailure a(PluginCatalogErrorCode::semanticInvalid, "x");
    EXPECT_EQ(a, PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, "x"));
    EXPECT_FALSE(a == PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, "y"));
    EXPECT_FALSE(a == PluginCatalogFailure(PluginCatalogErrorCode::resourceLimit, "x"));
}

}  // namespace
}  // namespace mavrelund
