#include "catalog/instantiation/vst3/VST3TargetFacts.hpp"
#include "catalog/pairs/PluginDisplayNameSource.hpp"
#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/ShardCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;

template <class E>
void expectRoundTrip(std::size_t count, std::string_view first, std::string_view last) {
    const std::vector<E> all = allCases<E>();
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(toRaw(all.front()), first);
    EXPECT_EQ(toRaw(all.back()), last);
    for (std::size_t index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(std::string(toRaw(all[index])));
        EXPECT_EQ(static_cast<std::size_t>(all[index]), index);
        EXPECT_EQ(fromRaw<E>(toRaw(all[index])), all[index]);
    }
}

TEST(PluginRegistryVocabulary, EveryEnumerationRoundTripsItsRawStrings) {
    expectRoundTrip<R::Layer>(2, "official", "user");
    expectRoundTrip<R::RowSource>(2, "official", "user");
    expectRoundTrip<R::API>(7, "vst3", "steinberg-builtin");
    expectRoundTrip<R::Stage>(11, "waves", "user");
    expectRoundTrip<R::ReasonClass>(5, "class", "notice");
    expectRoundTrip<R::BlockerScope>(4, "identity", "lane");
    expectRoundTrip<R::BlockerDirection>(2, "aax<->vst3", "*->steinberg");
    expectRoundTrip<R::BlockerReason>(29, "noGenuineAAXOccurrence", "sidechainUnproven");
    expectRoundTrip<R::Evidence::Tier>(5, "proven", "observed");
    expectRoundTrip<R::ReaperHostFact::Role>(3, "primary", "table");
    expectRoundTrip<R::RelationKind>(6, "sameProduct", "multiMonoWidth");
    expectRoundTrip<PluginDisplayNameSource>(7, "registry", "unnamed");
    expectRoundTrip<VST3TargetFactsBlocker>(7, "notHarvested", "bypassUnproven");
}

TEST(PluginRegistryVocabulary, OnlyTheExactRawStringsParse) {
    EXPECT_EQ(fromRaw<R::API>("steinberg-builtin"), R::API::steinbergBuiltin);
    EXPECT_EQ(fromRaw<R::API>("steinbergBuiltin"), std::nullopt);
    EXPECT_EQ(fromRaw<R::BlockerDirection>("aax<->vst3"), R::BlockerDirection::aaxVST3);
    EXPECT_EQ(fromRaw<R::BlockerDirection>("*->steinberg"), R::BlockerDirection::steinbergTarget);
    EXPECT_EQ(fromRaw<R::BlockerDirection>("aaxVST3"), std::nullopt);
    EXPECT_EQ(fromRaw<R::BlockerDirection>("aax->vst3"), std::nullopt);
    EXPECT_EQ(fromRaw<R::Layer>("Official"), std::nullopt);
    EXPECT_EQ(fromRaw<R::Layer>(""), std::nullopt);
    EXPECT_EQ(fromRaw<R::Stage>(""), std::nullopt);
    EXPECT_EQ(fromRaw<R::ReasonClass>("class_"), std::nullopt);
}

TEST(PluginRegistryVocabulary, BlockerReasonClasses) {
    const std::vector<R::BlockerReason> layout = {
        R::BlockerReason::trackFormatBeyondSupported,
        R::BlockerReason::trackFormatUnsupported,
        R::BlockerReason::stemBytesUndetermined,
        R::BlockerReason::nativeTypeCollision,
        R::BlockerReason::stemUnproven,
        R::BlockerReason::sidechainUnproven,
    };
    int counted = 0;
    for (const R::BlockerReason reason : allCases<R::BlockerReason>()) {
        SCOPED_TRACE(std::string(toRaw(reason)));
        R::ReasonClass expected = R::ReasonClass::class_;
        if (reason == R::BlockerReason::familyRegistryRow)
            expected = R::ReasonClass::notice;
        else if (std::find(layout.begin(), layout.end(), reason) != layout.end())
            expected = R::ReasonClass::layout;
        EXPECT_EQ(reasonClass(reason), expected);
        ++counted;
    }
    EXPECT_EQ(counted, 29);
}

TEST(PluginRegistryVocabulary, RecordsCompareByValue) {
    R::SemanticCarrier::Speaker speaker{"Lss", {0.0, std::nan(""), 1.0}, 3};
    EXPECT_FALSE(speaker == speaker);
    R::SemanticCarrier::Speaker plain{"Lss", {0.0, 0.5}, 3};
    EXPECT_EQ(plain, (R::SemanticCarrier::Speaker{"Lss", {0.0, 0.5}, 3}));

    R::Blocker absent;
    R::Blocker empty;
    empty.family = "";
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, R::Blocker{});

    R::Lane lane{"1", "2", std::nullopt, R::LaneLaw{R::LaneLaw::WavesGrid{3, 2, {0, 1, 2}}}, {}};
    R::Lane other = lane;
    EXPECT_EQ(lane, other);
    other.law = R::LaneLaw{R::LaneLaw::WavesGrid{3, 2, {0, 1, 1}}};
    EXPECT_NE(lane, other);
    other.law = R::LaneLaw{R::LaneLaw::Pad202{}};
    EXPECT_NE(lane, other);
}

TEST(PluginRegistryVocabulary, HostBypassBases) {
    EXPECT_TRUE(R::HostBypass::isVST3Bypass("vst3-kIsBypass"));
    EXPECT_TRUE(R::HostBypass::isDeclared("vst3-kIsBypass"));
    EXPECT_TRUE(R::HostBypass::isDeclared("registry-family-law"));
    EXPECT_FALSE(R::HostBypass::isVST3Bypass("registry-family-law"));
    EXPECT_FALSE(R::HostBypass::isVST3Bypass("not-harvested"));
    EXPECT_FALSE(R::HostBypass::isDeclared("not-harvested"));
    EXPECT_EQ(R::MultiMonoSupport::ownerRuleBasis.size(), 99u);
    EXPECT_EQ(R::schemaID, "mavrelund.plugin-registry");
}

TEST(PluginRegistryVocabulary, TriplesKeyTheIndexesByAllFields) {
    const R::AAXTriple a{"Manu", "Prod", "PlgA"};
    const R::AAXTriple b{"Manu", "Prod", "PlgB"};
    EXPECT_NE(a, b);
    std::unordered_set<R::AAXTriple> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    const std::unordered_set<R::AUTriple> au{{"aufx", "Sub1", "Manu"}, {"aufx", "Sub1", "Manu"}};
    EXPECT_EQ(au.size(), 1u);
}

TEST(PluginRegistryVocabulary, OneShardCacheKeepsSuccessAndFailure) {
    ShardCache& cache = ShardCache::shared();
    EXPECT_EQ(&cache, &ShardCache::shared());
    std::lock_guard outer(cache.lock);
    std::lock_guard inner(cache.lock);  // recursive: a decoding thread may take it again
    cache.shards.insert_or_assign(
        "test-failed", PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, "x"));
    cache.shards.insert_or_assign("test-ok", R::DecodedShard{});
    EXPECT_TRUE(std::holds_alternative<PluginCatalogFailure>(cache.shards.at("test-failed")));
    EXPECT_TRUE(std::holds_alternative<R::DecodedShard>(cache.shards.at("test-ok")));
    cache.shards.erase("test-failed");
    cache.shards.erase("test-ok");
}

}  // namespace
}  // namespace mavrelund
