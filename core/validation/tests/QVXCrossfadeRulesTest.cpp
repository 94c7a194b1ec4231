#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;
using testing::problemOf;
using testing::validSession;

QVXFade fade(std::string direction, std::int64_t sourceIndex = 2,
             std::optional<std::uint64_t> flags = std::nullopt) {
    QVXFade result;
    result.sourceIndex = sourceIndex;
    result.direction = std::move(direction);
    result.start = 100;
    result.duration = 50;
    result.steinbergCrossfadeFlags = flags;
    return result;
}

QVXFade sidedCrossfade(std::optional<std::uint64_t> flags = std::nullopt) {
    QVXFade result = fade("crossfade", 2, flags);
    result.crossfadeSide = QVXCrossfadeSide::incoming;
    return result;
}

QVXNestedClip clipWith(std::vector<QVXFade> fades) {
    QVXNestedClip clip;
    clip.sourcePoolID = "pool-1";
    clip.end = 200;
    clip.fades = std::move(fades);
    return clip;
}

// Track 0 holds two copies of the crossfade (source index 2, start 100, duration 50) with
// the given flags.
std::function<void(QVXSession&)> twoCopies(std::optional<std::uint64_t> first,
                                           std::optional<std::uint64_t> second) {
    return [=](QVXSession& s) {
        s.tracks[0].clips = {clipWith({fade("fade_in"), fade("crossfade", 2, first)}),
                             clipWith({fade("crossfade", 2, second)})};
    };
}

const std::string disagree = "identified crossfade copies disagree on native editing state";

TEST(QVXCrossfadeRules, CarriersAndCopies) {
    expectValidateResults({
        {"side on a fade-in",
         [](QVXSession& s) {
             QVXFade wrong = fade("fade_in");
             wrong.crossfadeSide = QVXCrossfadeSide::outgoing;
             s.tracks[0].clips[0].fades = {fade("crossfade"), wrong};
         },
         invalid("$.session.tracks[0].clips[0].fades[1].crossfadeSide",
                 "requires a crossfade owner")},
        {"flags on a fade-out",
         [](QVXSession& s) { s.tracks[0].clips[0].fades = {fade("fade_out", 2, 1)}; },
         invalid("$.session.tracks[0].clips[0].fades[0].steinbergCrossfadeFlags",
                 "requires a crossfade owner")},
        {"side on a crossfade",
         [](QVXSession& s) { s.tracks[0].clips[0].fades = {sidedCrossfade()}; }, std::nullopt},
        {"copies with and without flags", twoCopies(std::nullopt, 1),
         invalid("$.session.tracks[0].clips[1].fades[0].steinbergCrossfadeFlags", disagree)},
        {"copies with other flags", twoCopies(3, 1),
         invalid("$.session.tracks[0].clips[1].fades[0].steinbergCrossfadeFlags", disagree)},
        {"copies with equal flags", twoCopies(1, 1), std::nullopt},
        {"copies without flags beside a sided fade",
         [](QVXSession& s) {
             twoCopies(std::nullopt, std::nullopt)(s);
             s.tracks[0].clips.push_back(clipWith({sidedCrossfade()}));
         },
         std::nullopt},
        {"copies on other channel planes",
         [](QVXSession& s) {
             twoCopies(std::nullopt, 1)(s);
             s.tracks[0].clips[1].chanTargetLane = 1;
         },
         std::nullopt},
        {"copies in other playlists by name",
         [](QVXSession& s) {
             twoCopies(std::nullopt, 1)(s);
             s.tracks[0].clips[1].playlistName = "Alt";
         },
         std::nullopt},
        {"copies in different clip lists",
         [](QVXSession& s) {
             s.tracks[0].clips = {clipWith({fade("crossfade", 2, std::nullopt)})};
             s.tracks[0].playlists = {{"Alt", {clipWith({fade("crossfade", 2, 1)})}, {}}};
         },
         std::nullopt},
        {"copies without a source index",
         [](QVXSession& s) {
             s.tracks[0].clips = {clipWith({fade("crossfade", -1, 1)}),
                                  clipWith({fade("crossfade", -1, 2)})};
         },
         std::nullopt},
        {"copies of another start",
         [](QVXSession& s) {
             twoCopies(std::nullopt, 1)(s);
             s.tracks[0].clips[1].fades[0].start = 101;
         },
         std::nullopt},
        {"many crossfades without sides or flags",
         [](QVXSession& s) {
             s.tracks[0].clips = std::vector<QVXNestedClip>(300, clipWith({fade("crossfade")}));
         },
         std::nullopt},
    });
}

TEST(QVXCrossfadeRules, NestedListsAndOrder) {
    QVXFade sidedFadeIn = fade("fade_in");
    sidedFadeIn.crossfadeSide = QVXCrossfadeSide::incoming;
    expectValidateResults({
        {"pool clip",
         [&](QVXSession& s) {
             s.poolClips = {QVXPoolClip("p", "Pooled", clipWith({sidedFadeIn}))};
         },
         invalid("$.session.poolClips[0].clip.fades[0].crossfadeSide",
                 "requires a crossfade owner")},
        {"take clip",
         [&](QVXSession& s) {
             QVXTake first;
             first.id = "a";
             first.clip = clipWith({});
             QVXTake second;
             second.id = "b";
             second.clip = clipWith({sidedFadeIn});
             s.tracks[0].clips[0].alternatives = QVXClipAlternatives{{first, second}, 0};
         },
         invalid("$.session.tracks[0].clips[0].alternatives.takes[1].clip.fades[0].crossfadeSide",
                 "requires a crossfade owner")},
        {"alternative payload clip",
         [&](QVXSession& s) {
             QVXTrackAlternatives alternatives;
             alternatives.identities = {{"a", "A", QVXIdentityOrigin::native, {}, {}}};
             alternatives.audio = {{"a", {clipWith({}), clipWith({sidedFadeIn})}, {}}};
             s.tracks[1].alternatives = alternatives;
         },
         invalid("$.session.tracks[1].alternatives.audio[0].clips[1].fades[0].crossfadeSide",
                 "requires a crossfade owner")},
        // Lists are taken from the end: track 1 is examined before track 0.
        {"later lists first",
         [&](QVXSession& s) {
             twoCopies(std::nullopt, 1)(s);
             s.tracks[1].clips = {clipWith({sidedFadeIn})};
         },
         invalid("$.session.tracks[1].clips[0].fades[0].crossfadeSide",
                 "requires a crossfade owner")},
        // Crossfade owners run before the groups.
        {"before the group rules",
         [&](QVXSession& s) {
             s.groups[0].id = "";
             s.tracks[0].clips[0].fades = {sidedFadeIn};
         },
         invalid("$.session.tracks[0].clips[0].fades[0].crossfadeSide",
                 "requires a crossfade owner")},
    });
}

// Material members nest without bound in a decoded document; the walk is iterative and the
// path of the deepest member is still exact.
TEST(QVXCrossfadeRules, DeeplyNestedMaterialMembers) {
    constexpr int depth = 2000;
    QVXFade sidedFadeIn = fade("fade_in");
    sidedFadeIn.crossfadeSide = QVXCrossfadeSide::incoming;
    QVXNestedClip nested = clipWith({sidedFadeIn});
    std::string expected = "$.session.tracks[0].clips[0]";
    for (int level = 0; level < depth; ++level) {
        QVXNestedClip outer = clipWith({});
        outer.materialMembers.push_back(std::move(nested));
        nested = std::move(outer);
        expected += ".materialMembers[0]";
    }
    QVXSession session = validSession();
    session.tracks[0].clips = {std::move(nested)};
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(session); }),
              invalid(expected + ".fades[0].crossfadeSide", "requires a crossfade owner"));
}

TEST(QVXCrossfadeRules, NativeFadeIdentityEqualityAndHash) {
    using Identity = QVXModelValidation::NativeFadeIdentity;
    const Identity base{2, 100, 50, std::nullopt, std::nullopt};
    const std::hash<Identity> hash;
    struct Case {
        std::string name;
        Identity other;
        bool equal;
    };
    for (const Case& row : std::vector<Case>{
             {"same", base, true},
             {"other source index", {3, 100, 50, {}, {}}, false},
             {"other start", {2, 101, 50, {}, {}}, false},
             {"other duration", {2, 100, 51, {}, {}}, false},
             {"empty playlist is not absent", {2, 100, 50, "", {}}, false},
             {"plane 0 is not absent", {2, 100, 50, {}, 0}, false},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(base == row.other, row.equal);
        if (row.equal) {
            EXPECT_EQ(hash(base), hash(row.other));
        }
    }
}

}  // namespace
}  // namespace mavrelund
