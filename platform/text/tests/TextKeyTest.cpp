#include "platform/text/TextKey.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace mavrelund {
namespace {

const std::string precomposed = "Caf\xC3\xA9";
const std::string decomposed = "Cafe\xCC\x81";

TEST(TextKey, HoldsTheNfcForm) {
    EXPECT_EQ(TextKey(decomposed).text(), precomposed);
    EXPECT_EQ(TextKey("plain").text(), "plain");
    EXPECT_EQ(TextKey().text(), "");
    EXPECT_EQ(TextKey("a\xFF").text(), "a\xEF\xBF\xBD");
}

TEST(TextKey, EquivalentFormsFindEachOtherInEveryContainer) {
    std::map<TextKey, int> ordered;
    ordered[TextKey(precomposed)] = 1;
    ordered[TextKey(decomposed)] = 2;
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered.at(TextKey(precomposed)), 2);

    std::unordered_map<TextKey, int> hashed;
    hashed.emplace(TextKey(decomposed), 7);
    ASSERT_EQ(hashed.count(TextKey(precomposed)), 1u);
    EXPECT_EQ(hashed.at(TextKey(precomposed)), 7);

    const std::set<TextKey> set{TextKey("\xEA\xB0\x81"),
                                TextKey("\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"), TextKey("x")};
    EXPECT_EQ(set.size(), 2u);

    EXPECT_EQ(std::hash<TextKey>{}(TextKey(precomposed)),
              std::hash<TextKey>{}(TextKey(decomposed)));
    EXPECT_NE(TextKey("bus"), TextKey("Bus"));
}

TEST(TextKey, OrdersByScalarValuesOfTheNfcForm) {
    // Each row must sort strictly before the next.
    const std::vector<std::string> ascending = {
        "",
        "B",  // upper case before lower case in scalar order
        "a",
        "a b",
        "ab",
        "z",
        "e\xCC\x81",         // U+00E9 after every ASCII letter, even when given decomposed
        "\xEF\xBF\xBD",      // U+FFFD
        "\xF0\x9F\x8E\xB5",  // U+1F3B5 sorts after U+FFFD (UTF-16 code unit order would not)
    };
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(ascending[i] + " < " + ascending[i + 1]);
        EXPECT_LT(TextKey(ascending[i]), TextKey(ascending[i + 1]));
        EXPECT_GT(TextKey(ascending[i + 1]), TextKey(ascending[i]));
    }
    EXPECT_EQ(TextKey(precomposed) <=> TextKey(decomposed), std::strong_ordering::equal);
}

}  // namespace
}  // namespace mavrelund
