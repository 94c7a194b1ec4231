#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/tests/RegistryTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;
using registrytest::json;

TEST(PluginRegistryPredicates, Lists) {
    struct Case {
        const char* list;
        bool nonZeroUInt32s;
        bool counts;
        bool uint32s;
    };
    const std::vector<Case> cases = {
        {"[]", true, true, true},
        {"[1,65536]", true, true, true},
        {"[0]", false, false, true},
        {"[65537]", true, false, true},
        {"[4294967295]", true, false, true},
        {"[4294967296]", false, false, false},
        {"[-1]", false, false, false},
        {"[1.0]", false, false, false},
        {"[\"1\"]", false, false, false},
        {"[18446744073709551615]", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const CatalogJSON list = json(c.list);
        EXPECT_EQ(R::allNonZeroUInt32s(*list.getArray()), c.nonZeroUInt32s);
        EXPECT_EQ(R::allCounts(*list.getArray()), c.counts);
        EXPECT_EQ(R::allUInt32s(*list.getArray()), c.uint32s);
    }
}

TEST(PluginRegistryPredicates, MemberMaps) {
    const auto object = [](const char* text) { return *json(text).getObject(); };
    EXPECT_TRUE(R::allStepCounts(object("{}")));
    EXPECT_FALSE(R::allStepCounts(object(R"({"a":1})")));
    EXPECT_FALSE(R::allStepCounts(object(R"({"":2})")));
    EXPECT_TRUE(R::allStepCounts(object(R"({"a":2,"b":65536})")));
    EXPECT_FALSE(R::allStepCounts(object(R"({"a":65537})")));

    EXPECT_TRUE(R::allBelowOneFloat32Bits(object(R"({"a":1,"b":1065353215})")));
    EXPECT_FALSE(R::allBelowOneFloat32Bits(object(R"({"a":1065353216})")));
    EXPECT_FALSE(R::allBelowOneFloat32Bits(object(R"({"a":0})")));

    EXPECT_TRUE(R::allPositiveNumbers(object(R"({"a":1,"b":0.5,"c":18446744073709551615})")));
    EXPECT_FALSE(R::allPositiveNumbers(object(R"({"a":0})")));
    EXPECT_FALSE(R::allPositiveNumbers(object(R"({"a":-0.5})")));
    EXPECT_FALSE(R::allPositiveNumbers(object(R"({"a":"1"})")));
    EXPECT_FALSE(R::allPositiveNumbers(object(R"({"":1})")));
    JSONObject huge;
    huge.set("a", *JSONNumber::fromText("1e999"));
    EXPECT_FALSE(R::allPositiveNumbers(huge));

    EXPECT_TRUE(R::allTextValues(object(R"({"a":"x"})")));
    EXPECT_FALSE(R::allTextValues(object(R"({"a":null})")));
    EXPECT_TRUE(R::allMembersOf({}, {}));
    EXPECT_TRUE(R::allMembersOf({"a", "b"}, {"a", "b", "c"}));
    EXPECT_FALSE(R::allMembersOf({"a", "d"}, {"a", "b", "c"}));
}

TEST(PluginRegistryPredicates, IntegerUInt32sAndEvidence) {
    EXPECT_EQ(R::integerUInt32s(*json(R"([1,4294967296,"2",3])").getArray()),
              (std::vector<std::uint32_t>{1, 3}));
    // Only the signed kind is kept; unsigned-tagged elements are skipped.
    EXPECT_EQ(R::integerUInt32s(JSONArray{CatalogJSON(std::uint64_t{5}), CatalogJSON(6)}),
              (std::vector<std::uint32_t>{6}));

    using Tier = R::Evidence::Tier;
    EXPECT_FALSE(R::hasProvenMainBusReadback({}));
    EXPECT_FALSE(
        R::hasProvenMainBusReadback({{"own-api-main-bus-readback", "r", {}, Tier::genuine}}));
    EXPECT_TRUE(R::hasProvenMainBusReadback(
        {{"other", "r", {}, Tier::proven}, {"own-api-main-bus-readback", "r", {}, Tier::proven}}));
}

}  // namespace
}  // namespace mavrelund
