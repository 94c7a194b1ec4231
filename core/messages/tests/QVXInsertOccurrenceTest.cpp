#include "core/messages/QVXInsertOccurrence.hpp"
#include "core/messages/QVXInsertReportOwner.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace mavrelund {
namespace {

QVXInsertOccurrence occurrence(std::optional<std::int64_t> ordinal, std::int64_t slot,
                               std::optional<std::string> instance, std::string native) {
    return QVXInsertOccurrence{ordinal, slot, std::move(instance), std::move(native)};
}

TEST(QVXInsertOccurrence, IdentityRule) {
    struct Case {
        const char* name;
        QVXInsertOccurrence left;
        QVXInsertOccurrence right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same instance, different native identity", occurrence(2, 3, "inst-A", "vst3:AAA"),
         occurrence(2, 3, "inst-A", "vst3:BBB"), true},
        {"different instances, same native identity", occurrence(2, 3, "inst-A", "vst3:AAA"),
         occurrence(2, 3, "inst-B", "vst3:AAA"), false},
        {"instance against none, native equal to the instance",
         occurrence(2, 3, "vst3:AAA", "vst3:AAA"), occurrence(2, 3, std::nullopt, "vst3:AAA"),
         false},
        {"neither has an instance, same native", occurrence(2, 3, std::nullopt, "vst3:AAA"),
         occurrence(2, 3, std::nullopt, "vst3:AAA"), true},
        {"neither has an instance, different native", occurrence(2, 3, std::nullopt, "vst3:AAA"),
         occurrence(2, 3, std::nullopt, "vst3:BBB"), false},
        {"no track ordinal against ordinal 0", occurrence(std::nullopt, 3, "inst-A", "x"),
         occurrence(0, 3, "inst-A", "x"), false},
        {"both without track ordinal", occurrence(std::nullopt, 3, "inst-A", "x"),
         occurrence(std::nullopt, 3, "inst-A", "y"), true},
        {"different track ordinals", occurrence(1, 3, "inst-A", "x"),
         occurrence(2, 3, "inst-A", "x"), false},
        {"different slots", occurrence(1, 3, "inst-A", "x"), occurrence(1, 4, "inst-A", "x"),
         false},
        {"empty instance text is still an instance", occurrence(1, 3, "", "x"),
         occurrence(1, 3, std::nullopt, "x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
        if (c.equal) {
            EXPECT_EQ(c.left.hashValue(), c.right.hashValue());
        }
    }
}

TEST(QVXInsertOccurrence, EqualOccurrencesAreOneSetMember) {
    std::unordered_set<QVXInsertOccurrence> placed;
    placed.insert(occurrence(2, 3, "inst-A", "vst3:AAA"));
    placed.insert(occurrence(2, 3, "inst-A", "vst3:BBB"));
    placed.insert(occurrence(2, 3, std::nullopt, "inst-A"));
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed.contains(occurrence(2, 3, "inst-A", "")));
}

TEST(QVXInsertReportOwner, KeepsTheTrackIdAndDropsTheOrdinal) {
    const QVXInsertOccurrence first = occurrence(1, 3, "inst-A", "vst3:AAA");
    const QVXInsertOccurrence sameByInstance = occurrence(1, 3, "inst-A", "vst3:BBB");
    const QVXInsertOccurrence otherOrdinal = occurrence(9, 3, "inst-A", "vst3:AAA");

    const QVXInsertReportOwner owner = QVXInsertReportOwner::of("track-1", first);
    EXPECT_EQ(owner.trackID, "track-1");
    EXPECT_EQ(owner.slot, 3);
    EXPECT_EQ(owner.sourceInstanceID, "inst-A");
    EXPECT_EQ(owner.nativeIdentity, "vst3:AAA");

    EXPECT_EQ(owner, QVXInsertReportOwner::of("track-1", sameByInstance));
    EXPECT_EQ(owner.hashValue(), QVXInsertReportOwner::of("track-1", sameByInstance).hashValue());
    EXPECT_EQ(owner, QVXInsertReportOwner::of("track-1", otherOrdinal));
    EXPECT_NE(owner, QVXInsertReportOwner::of("track-2", first));
    EXPECT_NE(owner, QVXInsertReportOwner::of("track-1", occurrence(1, 3, std::nullopt, "inst-A")));
}

}  // namespace
}  // namespace mavrelund
