#include "core/writeridentity/WriterIdentityDigest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace mavrelund {

// Records local to the test, standing in for model and writer spec records.
namespace digest_test {

enum class Colour { red, deepBlue };
MAVRELUND_ENUM_RAW(Colour, {Colour::red, "red"}, {Colour::deepBlue, "deepBlue"})

struct Sample {
    std::string name;
    std::optional<double> gain;
    std::set<std::string> tags;
    bool operator==(const Sample&) const = default;
};
MAVRELUND_FIELDS(Sample, name, gain, tags)

struct Rooted {
    std::optional<int> absent;
    std::vector<int> none;
    std::set<int> noneSet;
    std::optional<int> present = 4;
    std::vector<Rooted> nested;
    bool operator==(const Rooted&) const = default;
};
MAVRELUND_FIELDS(Rooted, absent, none, noneSet, present, nested)

// A writer spec record naming its optional and excluded fields.
struct SpecLike {
    std::optional<int> color;
    std::optional<int> width;
    std::string sourceBusID = "bus";
    int kept = 1;
    static const WriterIdentityLabelSet& writerIdentityOptionalFields() {
        static const WriterIdentityLabelSet labels = {"color", "width"};
        return labels;
    }
    static const WriterIdentityLabelSet& writerIdentityExcludedFields() {
        static const WriterIdentityLabelSet labels = {"sourceBusID"};
        return labels;
    }
};
MAVRELUND_FIELDS(SpecLike, color, width, sourceBusID, kept)

}  // namespace digest_test

namespace {

using namespace digest_test;

std::string bytesOf(const Sha256Digest& digest) {
    return std::string(digest.begin(), digest.end());
}

std::string sha(std::string_view text) {
    return bytesOf(Sha256::digest(text));
}

template <class T>
Sha256Digest digestOf(const T& value, const WriterIdentityLabelSet& omit = {}) {
    Sha256 state;
    writerIdentityDigestValue(value, state, omit);
    return state.finish();
}

struct StreamCase {
    std::string name;
    std::function<Sha256Digest()> digest;
    std::string expectedStream;
};

TEST(WriterIdentityDigestTest, StreamTable) {
    const std::vector<StreamCase> cases = {
        {"worked example",
         [] {
             return digestOf(Sample{"A", -3.0, {"x"}});
         },
         "(3:name==A;gain=?=-3.0;tags={1:" + sha("=x;")},
        {"empty set", [] { return digestOf(std::set<int>{}); }, "{0:"},
        {"empty dictionary", [] { return digestOf(std::map<std::string, int>{}); }, "{0:"},
        {"empty array", [] { return digestOf(std::vector<int>{}); }, "=[];"},
        {"optional of empty optional",
         [] { return digestOf(std::optional<std::optional<int>>(std::optional<int>())); }, "?nil;"},
        {"absent optional", [] { return digestOf(std::optional<int>()); }, "nil;"},
        {"empty byte buffer", [] { return digestOf(Bytes{}); }, "D0:"},
        {"byte buffer",
         [] {
             return digestOf(Bytes{0x00, 0xFF});
         },
         std::string("D2:\x00\xFF", 5)},
        {"array elements are labelled _",
         [] {
             return digestOf(std::vector<std::int64_t>{1, -2});
         },
         "(2:_==1;_==-2;"},
        {"dictionary entry is a key/value tuple",
         [] {
             return digestOf(std::map<std::string, int>{{"k", 1}});
         },
         "{1:" + sha("(2:key==k;value==1;")},
        {"tuple elements",
         [] {
             return digestOf(std::tuple<int, bool>{7, true});
         },
         "(2:.0==7;.1==true;"},
        {"enumeration case", [] { return digestOf(Colour::deepBlue); }, "=deepBlue;"},
        {"text with separators", [] { return digestOf(std::string("a=b;c")); }, "=a=b;c;"},
        {"unsigned byte", [] { return digestOf(std::uint8_t{255}); }, "=255;"},
        {"smallest integer", [] { return digestOf(std::numeric_limits<std::int64_t>::min()); },
         "=-9223372036854775808;"},
        {"whole double", [] { return digestOf(120.0); }, "=120.0;"},
        {"small double", [] { return digestOf(0.0025); }, "=0.0025;"},
        {"negative zero", [] { return digestOf(-0.0); }, "=-0.0;"},
        {"shortest round trip", [] { return digestOf(0.1); }, "=0.1;"},
        {"float", [] { return digestOf(0.5f); }, "=0.5;"},
        {"huge double", [] { return digestOf(1e300); }, "=1e+300;"},
        {"infinity", [] { return digestOf(-std::numeric_limits<double>::infinity()); }, "=-inf;"},
        {"boolean", [] { return digestOf(false); }, "=false;"},
        {"spec record leaves out absent optional and excluded fields",
         [] {
             return digestOf(SpecLike{std::nullopt, 3, "x", 1});
         },
         "(2:width=?=3;kept==1;"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesOf(c.digest()), sha(c.expectedStream));
    }
}

TEST(WriterIdentityDigestTest, RootOmitWhenEmptyAppliesToDirectChildrenOnly) {
    const WriterIdentityLabelSet omit = {"absent", "none", "noneSet", "present", "nested"};
    Rooted inner;
    Rooted root;
    root.nested = {inner};
    // absent and none are left out at the root; noneSet stays (empty sets take part), present
    // holds a value and nested has an element. Inside, nothing is omitted.
    const std::string innerStream = "(5:absent=nil;none==[];noneSet={0:present=?=4;nested==[];";
    EXPECT_EQ(bytesOf(digestOf(root, omit)),
              sha("(3:noneSet={0:present=?=4;nested=(1:_=" + innerStream));
    EXPECT_EQ(bytesOf(digestOf(inner, omit)), sha("(2:noneSet={0:present=?=4;"));
    EXPECT_EQ(bytesOf(digestOf(inner)), sha(innerStream));
}

TEST(WriterIdentityDigestTest, InsertionOrderOfSetsAndDictionariesDoesNotMatter) {
    std::unordered_map<std::string, int> forward;
    std::unordered_map<std::string, int> backward;
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i)
        keys.push_back("key" + std::to_string(i));
    for (std::size_t i = 0; i < keys.size(); ++i)
        forward[keys[i]] = static_cast<int>(i);
    for (std::size_t i = keys.size(); i-- > 0;)
        backward[keys[i]] = static_cast<int>(i);
    EXPECT_EQ(digestOf(forward), digestOf(backward));
    std::map<std::string, int> ordered(forward.begin(), forward.end());
    EXPECT_EQ(digestOf(forward), digestOf(ordered));
    backward["key0"] = 99;
    EXPECT_NE(digestOf(forward), digestOf(backward));
}

TEST(WriterIdentityDigestTest, ContinuesTheCallersState) {
    Sha256 state;
    state.update(std::string_view("prefix"));
    writerIdentityDigestValue(std::string("v"), state);
    state.update(std::string_view("suffix"));
    EXPECT_EQ(bytesOf(state.finish()), sha("prefix=v;suffix"));
}

TEST(WriterIdentityDigestTest, ChildFilterTable) {
    const WriterIdentityLabelSet typeExcluded = {"prep"};
    const WriterIdentityLabelSet optionalFields = {"color"};
    const WriterIdentityLabelSet excludedFields = {"busID"};
    const WriterIdentityLabelSet omit = {"clips"};
    struct Case {
        std::string name;
        std::optional<std::string_view> label;
        bool holdsNoValue;
        bool isEmptyArray;
        bool spec;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"unlabelled always kept", std::nullopt, true, true, true, true},
        {"type excluded", "prep", false, false, false, false},
        {"spec excluded", "busID", false, false, true, false},
        {"spec excluded, no spec", "busID", false, false, false, true},
        {"optional absent", "color", true, false, true, false},
        {"optional present", "color", false, false, true, true},
        {"omitted when empty array", "clips", false, true, false, false},
        {"omitted when absent", "clips", true, false, false, false},
        {"omit label with content", "clips", false, false, false, true},
        {"other", "name", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepsIdentityChild(c.label, c.holdsNoValue, c.isEmptyArray, typeExcluded,
                                     c.spec ? &optionalFields : nullptr,
                                     c.spec ? &excludedFields : nullptr, omit),
                  c.expected);
    }
}

TEST(WriterIdentityDigestTest, WideValuesWalkWithoutRecursion) {
    std::vector<Sample> many(50000, Sample{"n", 1.0, {"a", "b"}});
    const Sha256Digest first = digestOf(many);
    many.back().name = "m";
    EXPECT_NE(digestOf(many), first);
}

}  // namespace
}  // namespace mavrelund
