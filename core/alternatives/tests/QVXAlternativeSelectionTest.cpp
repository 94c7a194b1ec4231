#include "core/alternatives/QVXAlternativeSelection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

std::vector<QVXAlternativeIdentity> identities(std::vector<std::string> ids) {
    std::vector<QVXAlternativeIdentity> result;
    for (std::string& id : ids) {
        QVXAlternativeIdentity identity;
        identity.id = std::move(id);
        result.push_back(std::move(identity));
    }
    return result;
}

TEST(QVXAlternativeSelectionTest, OriginTextForms) {
    EXPECT_EQ(fromRaw<QVXIdentityOrigin>("native"), QVXIdentityOrigin::native);
    EXPECT_EQ(fromRaw<QVXIdentityOrigin>("synthesized"), QVXIdentityOrigin::synthesized);
    EXPECT_EQ(fromRaw<QVXIdentityOrigin>("Native"), std::nullopt);
    EXPECT_EQ(fromRaw<QVXIdentityOrigin>(""), std::nullopt);
    EXPECT_EQ(toRaw(QVXIdentityOrigin::synthesized), "synthesized");
}

TEST(QVXAlternativeSelectionTest, ActiveIdentityIndexTable) {
    struct Case {
        const char* name;
        QVXAlternativePlayback playback;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"single in range", QVXAlternativePlayback::single(1), 1},
        {"single out of range unchanged", QVXAlternativePlayback::single(7), 7},
        {"single negative unchanged", QVXAlternativePlayback::single(-2), -2},
        {"empty lane set", QVXAlternativePlayback::laneSet({}), std::nullopt},
        {"lane set in reverse order", QVXAlternativePlayback::laneSet({"b", "a"}), 0},
        {"lane set third only", QVXAlternativePlayback::laneSet({"c"}), 2},
        {"lane set naming nothing", QVXAlternativePlayback::laneSet({"x", "y"}), std::nullopt},
    };
    const auto three = identities({"a", "b", "c"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(activeIdentityIndex(c.playback, three), c.expected);
    }
}

TEST(QVXAlternativeSelectionTest, EffectiveTimebaseTable) {
    using M = QVXTimebaseMode;
    struct Case {
        const char* name;
        std::optional<M> track;
        std::optional<M> payload;
        std::optional<M> expected;
    };
    const Case cases[] = {
        {"payload time over track beats", M::beatsPositionOnly, M::time, M::time},
        {"payload inherit takes track", M::beatsPositionOnly, M::inherit, M::beatsPositionOnly},
        {"payload absent takes track", M::time, std::nullopt, M::time},
        {"inherit on track without mode", std::nullopt, M::inherit, std::nullopt},
        {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(effectiveTimebase(c.track, c.payload), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
