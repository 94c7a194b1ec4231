#include "core/model/QVXReadFade.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

JSONObject minimalFade() {
    return JSONObject{
        {"trackID", "t1"}, {"track", "Dialog"}, {"start", 0}, {"direction", "fade_in"}};
}

JSONValue fadeWith(const char* key, JSONValue value) {
    JSONObject object = minimalFade();
    object.set(key, std::move(value));
    return object;
}

TEST(QVXReadFade, ReadsTheFlagWordAsSixteenLowercaseDigits) {
    struct Case {
        const char* name;
        JSONValue text;
        std::optional<std::uint64_t> flags;  // none: refused
    };
    const std::vector<Case> cases = {
        {"low byte", "00000000000000ff", 255},
        {"all bits", "ffffffffffffffff", std::numeric_limits<std::uint64_t>::max()},
        {"zero", "0000000000000000", 0},
        {"upper case", "FFFFFFFFFFFFFFFF", std::nullopt},
        {"two digits", "ff", std::nullopt},
        {"0x prefix", "0x00000000000000ff", std::nullopt},
        {"seventeen digits", "00000000000000000", std::nullopt},
        {"inner space", "0000000 00000000f", std::nullopt},
        {"sign", "-000000000000001", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue json = fadeWith("steinberg_crossfade_flags", c.text);
        if (c.flags) {
            EXPECT_EQ(QVXReadFade::fromJSON(json).steinbergCrossfadeFlags, c.flags);
            continue;
        }
        try {
            QVXReadFade::fromJSON(json);
            ADD_FAILURE() << "read succeeded";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
            EXPECT_EQ(error.path(), "$.steinberg_crossfade_flags");
            EXPECT_EQ(error.reason(), "Expected sixteen lowercase hexadecimal digits");
        }
    }
}

TEST(QVXReadFade, ReadsDefaultsAndCurvature) {
    const QVXReadFade plain = QVXReadFade::fromJSON(minimalFade());
    EXPECT_EQ(plain.shape, 0.0);
    EXPECT_EQ(plain.curvature, 0.0);
    EXPECT_FALSE(plain.curvatureIsKnown);
    EXPECT_EQ(plain.trackID, "t1");
    EXPECT_FALSE(plain.channelIndex || plain.alternativeID || plain.ownerClipIndices);
    EXPECT_FALSE(plain.ownerClipIndicesOrdered);

    const QVXReadFade known = QVXReadFade::fromJSON(fadeWith("curvature", 0));
    EXPECT_EQ(known.curvature, 0.0);
    EXPECT_TRUE(known.curvatureIsKnown);

    EXPECT_FALSE(QVXReadFade::fromJSON(fadeWith("curvature", nullptr)).curvatureIsKnown);
    EXPECT_FALSE(QVXReadFade::fromJSON(fadeWith("playlistName", "Main")).playlistName)
        << "the key is \"playlist_name\"";
    EXPECT_EQ(QVXReadFade::fromJSON(fadeWith("playlist_name", "Main")).playlistName, "Main");
}

TEST(QVXReadFade, ReadsNestedCurveRecords) {
    JSONObject object = minimalFade();
    object.set(
        "nativeCurveSlot",
        JSONObject{
            {"family", 1}, {"kind", 2}, {"value", -300}, {"mirrorKind", 3}, {"mirrorValue", 300}});
    object.set("crossfade_mid", 0.25);
    object.set("exact_duration_samples", 10.5);
    object.set("crossfade_form", 2);
    object.set("preset_type", "Equal Power");
    object.set("rpp_family", 4);
    object.set("curve_slope", "s_curve");
    object.set("end", 90);
    object.set("duration", 80);
    const QVXReadFade fade = QVXReadFade::fromJSON(object);
    EXPECT_EQ(fade.nativeCurveSlot, (QVXCurveSlot{1, 2, -300, 3, 300}));
    EXPECT_EQ(fade.crossfadeMid, 0.25);
    EXPECT_EQ(fade.exactDurationSamples, 10.5);
    EXPECT_EQ(fade.crossfadeForm, 2);
    EXPECT_EQ(fade.presetType, "Equal Power");
    EXPECT_EQ(fade.rppFamily, 4.0);
    EXPECT_EQ(fade.curveSlope, "s_curve");
    EXPECT_EQ(fade.resolvedEnd(), 90);
    EXPECT_EQ(fade.resolvedDuration(), 80);
}

TEST(QVXReadFade, RefusesMissingRequiredKeys) {
    for (const char* key : {"trackID", "track", "start", "direction"}) {
        SCOPED_TRACE(key);
        JSONObject object = minimalFade();
        object.erase(key);
        object.set("curve_slope", "standard");
        try {
            QVXReadFade::fromJSON(object);
            ADD_FAILURE() << "read succeeded";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), QVXError::Case::missingField);
            EXPECT_EQ(error.path(), std::string("$.") + key);
        }
    }
}

TEST(QVXReadFade, EndsWithoutOverflow) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::optional<std::int64_t> end;
        std::optional<std::int64_t> duration;
        std::optional<std::int64_t> checkedEnd;
    };
    const std::vector<Case> cases = {
        {"start plus duration", 100, std::nullopt, 50, 150},
        {"end wins", 100, 120, 50, 120},
        {"start alone", 100, std::nullopt, std::nullopt, 100},
        {"largest start plus one", kMax, std::nullopt, 1, std::nullopt},
        {"largest start, given end", kMax, kMax, 1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXReadFade fade;
        fade.start = c.start;
        fade.end = c.end;
        fade.duration = c.duration;
        EXPECT_EQ(fade.checkedEnd(), c.checkedEnd);
        EXPECT_EQ(fade.resolvedEnd(), c.checkedEnd);
    }
}

QVXFade fade(const char* direction, std::int64_t start, std::int64_t duration,
             std::optional<std::string> region, double shape = 0.0) {
    QVXFade made;
    made.sourceIndex = 4;
    made.crossfadeSide = QVXCrossfadeSide::incoming;
    made.direction = direction;
    made.start = start;
    made.duration = duration;
    made.region = std::move(region);
    made.shape = shape;
    made.steinbergCrossfadeFlags = 9;
    return made;
}

QVXNestedClip clipWith(std::optional<std::string> playlist, std::vector<QVXFade> fades) {
    QVXNestedClip clip;
    clip.playlistName = std::move(playlist);
    clip.fades = std::move(fades);
    return clip;
}

TEST(QVXReadFade, DerivesOneRecordPerDistinctClipFade) {
    QVXSession session;
    QVXTrack first("t1", "Dialog");
    first.clips = {
        clipWith("A", {fade("fade_in", 0, 10, "r1"), fade("fade_out", 90, 10, "r1")}),
        // Same direction, start and duration as the first clip's fade-in: skipped, although
        // the curve and the names differ.
        clipWith("B", {fade("fade_in", 0, 10, "r2", 1.5), fade("fade_in", 0, 11, "r2")}),
    };
    QVXPlaylist playlist;
    playlist.clips = {clipWith("P", {fade("crossfade", 500, 10, "rp")})};
    first.playlists = {playlist};
    QVXTrack second("t2", "Music");
    second.clips = {clipWith(std::nullopt, {fade("fade_in", 0, 10, "m1")})};
    session.tracks = {first, second};

    const std::vector<QVXReadFade> fades = derivedReadFades(session);
    struct Expected {
        const char* trackID;
        const char* track;
        const char* direction;
        std::int64_t start;
        std::int64_t duration;
        std::optional<std::string> region;
        std::optional<std::string> playlist;
        double shape;
    };
    const std::vector<Expected> expected = {
        {"t1", "Dialog", "fade_in", 0, 10, "r1", "A", 0.0},
        {"t1", "Dialog", "fade_out", 90, 10, "r1", "A", 0.0},
        {"t1", "Dialog", "fade_in", 0, 11, "r2", "B", 0.0},
        {"t2", "Music", "fade_in", 0, 10, "m1", std::nullopt, 0.0},
    };
    ASSERT_EQ(fades.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        const QVXReadFade& read = fades[index];
        const Expected& want = expected[index];
        EXPECT_EQ(read.trackID, want.trackID);
        EXPECT_EQ(read.track, want.track);
        EXPECT_EQ(read.direction, want.direction);
        EXPECT_EQ(read.start, want.start);
        EXPECT_EQ(read.duration, want.duration);
        EXPECT_FALSE(read.end);
        EXPECT_EQ(read.region, want.region);
        EXPECT_EQ(read.playlistName, want.playlist);
        EXPECT_EQ(read.shape, want.shape);
        EXPECT_EQ(read.steinbergCrossfadeFlags, 9U);
        EXPECT_FALSE(read.channelIndex || read.alternativeID || read.ownerClipIndices);
    }
    EXPECT_TRUE(derivedReadFades(QVXSession{}).empty());
}

}  // namespace
}  // namespace mavrelund
