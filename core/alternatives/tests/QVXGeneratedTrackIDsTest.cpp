#include "core/alternatives/QVXGeneratedTrackIDs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXGeneratedTrackIDs, BaseSpellsEachPartWithItsByteLength) {
    struct Case {
        const char* name;
        std::string owner;
        std::string purpose;
        std::string detail;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain", "T1", "pt-version", "2", "generated:2:T1:10:pt-version:1:2"},
        {"empty parts", "", "", "", "generated:0::0::0:"},
        // Lengths count UTF-8 bytes, so a colon inside a part cannot fake a boundary.
        {"colons and non-ASCII", "a:b", "overlap-lane", "\xC3\xA9",
         "generated:3:a:b:12:overlap-lane:2:\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXGeneratedTrackIDs ids;
        EXPECT_EQ(ids.makeID(c.owner, c.purpose, c.detail), c.expected);
        EXPECT_TRUE(ids.reserved.contains(TextKey(c.expected)));
    }
}

TEST(QVXGeneratedTrackIDs, CollisionsCountFromTheBase) {
    const std::string base = "generated:2:T1:10:pt-version:1:2";
    std::vector<QVXTrack> tracks = {QVXTrack(base, "A"), QVXTrack(base + ":collision:1", "B"),
                                    QVXTrack("T1", "C")};
    QVXGeneratedTrackIDs ids(tracks);
    EXPECT_EQ(ids.reserved.size(), 3u);
    EXPECT_EQ(ids.makeID("T1", "pt-version", "2"), base + ":collision:2");
    EXPECT_TRUE(ids.reserved.contains(TextKey(base + ":collision:2")));
    EXPECT_EQ(ids.makeID("T1", "pt-version", "2"), base + ":collision:3");
    // Different parts give a different base and need no counter.
    EXPECT_EQ(ids.makeID("T1", "pt-version", "3"), "generated:2:T1:10:pt-version:1:3");
}

TEST(QVXGeneratedTrackIDs, ReservedIdsCompareByCanonicalEquivalence) {
    // A track id in decomposed form reserves the precomposed spelling as well.
    const std::string decomposed = "generated:1:x:1:p:3:e\xCC\x81";
    QVXGeneratedTrackIDs ids({QVXTrack(decomposed, "A")});
    EXPECT_EQ(ids.makeID("x", "p", "e\xCC\x81"), decomposed + ":collision:1");
}

}  // namespace
}  // namespace mavrelund
