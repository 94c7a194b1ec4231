#include "platform/json/JSONPath.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

namespace mavrelund {
namespace {

TEST(JSONPath, MemberStepAppendsTheKeyAsItStands) {
    struct Case {
        const char* name;
        std::string path;
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {"root member", "$", "session", "$.session"},
        {"nested member", "$.session.tracks[2]", "name", "$.session.tracks[2].name"},
        {"empty path", "", "key", ".key"},
        {"empty key", "$.a", "", "$.a."},
        {"both empty", "", "", "."},
        {"key with dots and brackets", "$", "a.b[0]", "$.a.b[0]"},
        {"key with UTF-8", "$", "caf\xc3\xa9", "$.caf\xc3\xa9"},
        {"key with a NUL byte", "$", std::string("a\0b", 3), std::string("$.a\0b", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memberPath(c.path, c.key), c.expected);
    }
}

TEST(JSONPath, ElementStepAppendsTheIndexInDecimal) {
    struct Case {
        const char* name;
        const char* path;
        std::size_t index;
        const char* expected;
    };
    const Case cases[] = {
        {"first element", "$.session.tracks", 0, "$.session.tracks[0]"},
        {"ten", "$.a", 10, "$.a[10]"},
        {"nested element", "$.a[1]", 2, "$.a[1][2]"},
        {"empty path", "", 7, "[7]"},
        {"largest index", "$", std::numeric_limits<std::size_t>::max(), "$[18446744073709551615]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elementPath(c.path, c.index), c.expected);
    }
}

TEST(JSONPath, StepsCompose) {
    EXPECT_EQ(memberPath(elementPath(memberPath("$", "clips"), 3), "fades"), "$.clips[3].fades");
}

}  // namespace
}  // namespace mavrelund
