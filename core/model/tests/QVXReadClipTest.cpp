#include "core/model/QVXReadClip.hpp"

#include "core/model/QVXError.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(QVXReadClip, ResolvedEndAndDuration) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::optional<std::int64_t> duration;
        std::optional<std::int64_t> end;
        std::optional<std::int64_t> resolvedEnd;
        std::optional<std::int64_t> resolvedDuration;
    };
    const std::vector<Case> cases = {
        {"duration only", 1000, 500, std::nullopt, 1500, 500},
        {"end decides the end, duration the length", 1000, 500, 1200, 1200, 500},
        {"end only", 1000, std::nullopt, 1200, 1200, 200},
        {"neither", 1000, std::nullopt, std::nullopt, 1000, 0},
        {"end before start", 1000, std::nullopt, 900, 900, -100},
        {"sum overflows", kMax, 1, std::nullopt, std::nullopt, 1},
        {"difference overflows", kMin, std::nullopt, kMax, kMax, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXReadClip clip;
        clip.start = c.start;
        clip.duration = c.duration;
        clip.end = c.end;
        EXPECT_EQ(clip.resolvedEnd(), c.resolvedEnd);
        EXPECT_EQ(clip.resolvedDuration(), c.resolvedDuration);
    }
}

TEST(QVXReadClip, ClipColorNeedsAllThreeParts) {
    QVXReadClip clip;
    clip.clipColorR = 10;
    clip.clipColorG = 20;
    EXPECT_EQ(clip.clipColor(), std::nullopt);
    clip.clipColorB = 30;
    EXPECT_EQ(clip.clipColor(), (QVXColor{10, 20, 30}));
}

TEST(QVXReadClip, ReadsTheMinimalForm) {
    const JSONValue json =
        JSONObject{{"trackID", "t1"},   {"track", "Dialog"},   {"start", 48000},
                   {"channelIndex", 2}, {"playRate", nullptr}, {"unknown", "ignored"}};
    const QVXReadClip clip = QVXReadClip::fromJSON(json);
    QVXReadClip expected;
    expected.trackID = "t1";
    expected.track = "Dialog";
    expected.start = 48000;
    EXPECT_EQ(clip, expected) << "the field name \"channelIndex\" is no key of the form";
    EXPECT_EQ(clip.playRate, 1.0);
}

TEST(QVXReadClip, ReadsEveryKey) {
    const JSONValue json = JSONObject{
        {"trackID", "t1"},
        {"track", "Dialog"},
        {"region", "Take 3"},
        {"start", 100},
        {"duration", 50},
        {"end", 160},
        {"channel_index", 1},
        {"source_file", "a.wav"},
        {"source_in", 7},
        {"clip_gain_db", -3.5},
        {"clip_gain_breakpoints", JSONArray{JSONObject{{"positionSamples", 120}, {"db", -6}},
                                            JSONObject{{"db", 0.5}, {"positionSamples", 130.0}}}},
        {"source_file_channel", 2},
        {"muted", true},
        {"clip_color_r", 0},
        {"clip_color_g", 128},
        {"clip_color_b", 255},
        {"playlistName", "Main"},
        {"playRate", 0.5},
        {"preservePitch", true},
        {"sourceTimeCurve",
         JSONObject{{"sourceStartFrame", 10},
                    {"exactSourceStartFrame", 10.5},
                    {"positionIsTicks", false},
                    {"points", JSONArray{JSONObject{{"sourceFrameOffset", 0}, {"position", 100}},
                                         JSONObject{{"sourceFrameOffset", 40},
                                                    {"position", 180},
                                                    {"exactPosition", 180.25}}}}}},
    };
    const QVXReadClip clip = QVXReadClip::fromJSON(json);
    EXPECT_EQ(clip.region, "Take 3");
    EXPECT_EQ(clip.resolvedEnd(), 160);
    EXPECT_EQ(clip.resolvedDuration(), 50);
    EXPECT_EQ(clip.channelIndex, 1);
    EXPECT_EQ(clip.sourceFile, "a.wav");
    EXPECT_EQ(clip.sourceIn, 7);
    EXPECT_EQ(clip.clipGainDB, -3.5);
    EXPECT_EQ(clip.clipGainBreakpoints, (std::vector<ClipGainBreakpoint>{{120, -6.0}, {130, 0.5}}));
    EXPECT_EQ(clip.sourceFileChannel, 2);
    EXPECT_EQ(clip.muted, true);
    EXPECT_EQ(clip.clipColor(), (QVXColor{0, 128, 255}));
    EXPECT_EQ(clip.playlistName, "Main");
    EXPECT_EQ(clip.playRate, 0.5);
    EXPECT_TRUE(clip.preservePitch);
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = 10;
    curve.exactSourceStartFrame = 10.5;
    curve.points = {{0, 100, std::nullopt, std::nullopt}, {40, 180, std::nullopt, 180.25}};
    EXPECT_EQ(clip.sourceTimeCurve, curve);
}

TEST(QVXReadClip, RefusesTheFirstBadKey) {
    const auto withMember = [](const char* key, JSONValue value) {
        JSONObject object{{"trackID", "t1"}, {"track", "Dialog"}, {"start", 0}};
        object.set(key, std::move(value));
        return JSONValue(object);
    };
    JSONObject missingTrack{{"trackID", "t1"}, {"start", 0}};
    JSONObject nullStart{{"trackID", "t1"}, {"track", "Dialog"}, {"start", nullptr}};
    struct Case {
        const char* name;
        JSONValue json;
        QVXError::Case errorCase;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"not an object", JSONArray{}, QVXError::Case::typeMismatch, "$"},
        {"track missing", missingTrack, QVXError::Case::missingField, "$.track"},
        {"start null", nullStart, QVXError::Case::missingField, "$.start"},
        {"colour above a byte", withMember("clip_color_r", 256), QVXError::Case::invalidValue,
         "$.clip_color_r"},
        {"negative colour", withMember("clip_color_b", -1), QVXError::Case::invalidValue,
         "$.clip_color_b"},
        {"fractional start", withMember("start", 1.5), QVXError::Case::typeMismatch, "$.start"},
        {"start beyond 64 bits", withMember("start", JSONNumber(std::uint64_t{1} << 63)),
         QVXError::Case::invalidValue, "$.start"},
        {"muted as a number", withMember("muted", 1), QVXError::Case::typeMismatch, "$.muted"},
        {"region as a number", withMember("region", 3), QVXError::Case::typeMismatch, "$.region"},
        {"breakpoint without db",
         withMember("clip_gain_breakpoints", JSONArray{JSONObject{{"positionSamples", 1}}}),
         QVXError::Case::missingField, "$.clip_gain_breakpoints[0].db"},
        {"curve without points",
         withMember("sourceTimeCurve",
                    JSONObject{{"sourceStartFrame", 0}, {"positionIsTicks", true}}),
         QVXError::Case::missingField, "$.sourceTimeCurve.points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            QVXReadClip::fromJSON(c.json);
            ADD_FAILURE() << "read succeeded";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

}  // namespace
}  // namespace mavrelund
