#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using testing::invalid;
using testing::problemOf;
using testing::ValidationProblem;
using Law = QVXFlatPanSourceState::Law;
using Knots = std::vector<QVXFlatPanCurvePoint>;
namespace Validation = QVXModelValidation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string T = "$.session.tracks[4]";

// A track whose main output takes two channels out of a four-channel pool, with two
// non-main output edges.
QVXTrack routedTrack() {
    QVXTrack track("t5", "Stem");
    track.mainOutputPool = QVXMainOutputPool{4, {"L", "R", std::nullopt, "LFE"}};
    track.mainChannelCopy = QVXMainChannelCopy{2, 2, std::vector<std::int64_t>{1, 0}};
    QVXOutputEdge stereo("Main");
    stereo.busId = 1;
    stereo.gain = -0.0;
    stereo.pan = 1.0;
    QVXOutputEdge mono("Aux");
    mono.destinationStart = 1023;
    mono.destinationWidth = 1;
    mono.sourceStart = 1023;
    mono.sourceWidth = 1;
    mono.preFader = true;
    mono.preFX = true;
    track.outputEdges = {stereo, mono};
    return track;
}

TEST(QVXOutputFieldRules, OutputConnections) {
    const ValidationProblem pool =
        invalid(T + ".mainOutputPool",
                "requires positive capacity and one unique known role or null per slot");
    const ValidationProblem copy =
        invalid(T + ".mainChannelCopy",
                "requires a bounded storage span and a single logical-main authority");
    const ValidationProblem edge1 =
        invalid(T + ".outputEdges[1]", "invalid output connection state or channel range");
    struct Case {
        const char* name;
        std::function<void(QVXTrack&)> mutate;
        std::optional<ValidationProblem> expected;
    };
    const auto mainEdge = [](QVXTrack& t) {
        t.mainChannelCopy.reset();
        t.outputEdges[0].isMain = true;
    };
    const std::vector<Case> cases = {
        {"a routed track passes", [](QVXTrack&) {}, std::nullopt},
        {"a plain track passes", [](QVXTrack& t) { t = QVXTrack("t5", "Stem"); }, std::nullopt},
        {"pool of two with one unset role",
         [](QVXTrack& t) {
             t.mainChannelCopy.reset();
             t.mainOutputPool = QVXMainOutputPool{2, {"L", std::nullopt}};
         },
         std::nullopt},
        {"pool without capacity", [](QVXTrack& t) { t.mainOutputPool->channels = 0; }, pool},
        {"two equal roles", [](QVXTrack& t) { t.mainOutputPool->roles[1] = "L"; }, pool},
        {"canonically equal roles",
         [](QVXTrack& t) {
             t.mainOutputPool->roles[0] = "\xC3\xA9";
             t.mainOutputPool->roles[1] = "e\xCC\x81";
         },
         pool},
        {"an empty role", [](QVXTrack& t) { t.mainOutputPool->roles[2] = ""; }, pool},
        {"three roles for four channels", [](QVXTrack& t) { t.mainOutputPool->roles.pop_back(); },
         pool},
        {"copy without a pool", [](QVXTrack& t) { t.mainOutputPool.reset(); }, copy},
        {"copy running past the pool", [](QVXTrack& t) { t.mainChannelCopy->sourceStart = 3; },
         copy},
        {"copy ending at the pool's end",
         [](QVXTrack& t) {
             t.mainChannelCopy->sourceStart = 0;
             t.mainChannelCopy->sourceWidth = 4;
             t.mainChannelCopy->destinationChannels.reset();
         },
         std::nullopt},
        {"copy span overflowing 64 bits",
         [](QVXTrack& t) {
             t.mainChannelCopy->sourceStart = std::numeric_limits<std::int64_t>::max();
             t.mainChannelCopy->destinationChannels.reset();
         },
         copy},
        {"negative copy width", [](QVXTrack& t) { t.mainChannelCopy->sourceWidth = -1; }, copy},
        {"repeated destination channels",
         [](QVXTrack& t) {
             t.mainChannelCopy->destinationChannels = std::vector<std::int64_t>{0, 0};
         },
         copy},
        {"negative destination channel",
         [](QVXTrack& t) {
             t.mainChannelCopy->destinationChannels = std::vector<std::int64_t>{0, -1};
         },
         copy},
        {"destination list of the wrong length",
         [](QVXTrack& t) { t.mainChannelCopy->destinationChannels = std::vector<std::int64_t>{0}; },
         copy},
        {"copy beside a main edge", [](QVXTrack& t) { t.outputEdges[0].isMain = true; }, copy},
        {"one main edge", mainEdge, std::nullopt},
        {"two main edges",
         [&](QVXTrack& t) {
             mainEdge(t);
             t.outputEdges[1].isMain = true;
         },
         invalid(T + ".outputEdges", "at most one output connection may be main")},
        {"edge without a bus name", [](QVXTrack& t) { t.outputEdges[1].bus = ""; }, edge1},
        {"edge bus id 0", [](QVXTrack& t) { t.outputEdges[1].busId = 0; }, edge1},
        {"negative gain", [](QVXTrack& t) { t.outputEdges[1].gain = -0.5; }, edge1},
        {"NaN gain", [](QVXTrack& t) { t.outputEdges[1].gain = kNaN; }, edge1},
        {"pan just right of 1", [](QVXTrack& t) { t.outputEdges[1].pan = 1.0001; }, edge1},
        {"source start 1024", [](QVXTrack& t) { t.outputEdges[1].sourceStart = 1024; }, edge1},
        {"destination start -1", [](QVXTrack& t) { t.outputEdges[1].destinationStart = -1; },
         edge1},
        {"destination width 3", [](QVXTrack& t) { t.outputEdges[1].destinationWidth = 3; }, edge1},
        {"destination width 2048", [](QVXTrack& t) { t.outputEdges[1].destinationWidth = 2048; },
         edge1},
        {"destination width 0", [](QVXTrack& t) { t.outputEdges[1].destinationWidth = 0; }, edge1},
        {"widths 2046",
         [](QVXTrack& t) {
             t.outputEdges[1].destinationWidth = 2046;
             t.outputEdges[1].sourceWidth = 2046;
         },
         std::nullopt},
        {"source width 0 at start 0",
         [](QVXTrack& t) {
             t.outputEdges[1].sourceStart = 0;
             t.outputEdges[1].sourceWidth = 0;
         },
         std::nullopt},
        {"source width 0 at start 1",
         [](QVXTrack& t) {
             t.outputEdges[1].sourceStart = 1;
             t.outputEdges[1].sourceWidth = 0;
         },
         edge1},
        {"pre-FX without pre-fader", [](QVXTrack& t) { t.outputEdges[1].preFader = false; }, edge1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = routedTrack();
        c.mutate(track);
        EXPECT_EQ(problemOf([&] { Validation::validateOutputConnections(track, T); }), c.expected);
    }
}

TEST(QVXOutputFieldRules, FlatPanSourceKnots) {
    const std::string P = T + ".sends[0].panSourceState";
    const ValidationProblem noKnot = invalid(P, "requires at least one source knot");
    const ValidationProblem balance = invalid(P, "balance source is exclusive to raw saturation");
    const ValidationProblem inRange = invalid(P, "requires an overflowing source knot");
    struct Case {
        const char* name;
        QVXFlatPanSourceState state;
        std::optional<ValidationProblem> expected;
    };
    const Knots overflowing = {{0, 150, 0}, {100, -32768, 0}};
    const std::vector<Case> cases = {
        {"native integer knots beyond the range",
         {Law::ptKnotClamp, overflowing, {}, {}},
         std::nullopt},
        {"raw left and right lanes",
         {Law::saturateRaw, Knots{{0, 0.5, 1}}, Knots{{0, 101.5, 0}, {10, 0, 3}}, {}},
         std::nullopt},
        {"raw balance alone", {Law::saturateRaw, {}, {}, Knots{{0, -500, 0}}}, std::nullopt},
        {"no lanes", {Law::saturateRaw, {}, {}, {}}, noKnot},
        {"only empty lanes", {Law::ptKnotClamp, Knots{}, Knots{}, {}}, noKnot},
        {"balance under the native law", {Law::ptKnotClamp, {}, {}, Knots{{0, 500, 0}}}, balance},
        {"balance beside a left lane",
         {Law::saturateRaw, Knots{{0, 200, 0}}, {}, Knots{{0, 500, 0}}},
         balance},
        {"empty balance beside an empty right lane",
         {Law::saturateRaw, {}, Knots{}, Knots{}},
         noKnot},
        {"empty balance beside a right lane",
         {Law::saturateRaw, {}, Knots{{0, 500, 0}}, Knots{}},
         balance},
        {"every knot within the range",
         {Law::saturateRaw, Knots{{0, 100, 0}, {5, -100, 0}}, Knots{{0, 0, 0}}, {}},
         inRange},
        {"a NaN knot counts as overflowing",
         {Law::saturateRaw, Knots{{0, kNaN, 0}}, {}, {}},
         invalid(P + ".left[0]", "requires finite source values and nonnegative sample positions")},
        {"negative knot position",
         {Law::ptKnotClamp, Knots{{0, 0, 0}}, Knots{{0, 200, 0}, {-1, 0, 0}}, {}},
         invalid(P + ".right[1]",
                 "requires finite source values and nonnegative sample positions")},
        {"fractional native knot",
         {Law::ptKnotClamp, Knots{{0, 150.5, 0}}, {}, {}},
         invalid(P + ".left[0]", "requires signed native PT integer knots")},
        {"native knot 40000",
         {Law::ptKnotClamp, Knots{{0, 40000, 0}}, {}, {}},
         invalid(P + ".left[0]", "requires signed native PT integer knots")},
        {"native knot with a shape",
         {Law::ptKnotClamp, Knots{{0, 150, 0}, {5, 0, 1}}, {}, {}},
         invalid(P + ".left[1]", "requires signed native PT integer knots")},
        {"native knots may go back in time",
         {Law::ptKnotClamp, Knots{{10, 150, 0}, {5, 0, 0}}, {}, {}},
         std::nullopt},
        {"raw knots going back in time",
         {Law::saturateRaw, Knots{{10, 150, 0}, {5, 0, 0}}, {}, {}},
         invalid(P + ".left", "requires ordered finite source knots")},
        {"raw balance going back in time",
         {Law::saturateRaw, {}, {}, Knots{{10, 150, 0}, {5, 0, 0}}},
         invalid(P + ".balance", "requires ordered finite source knots")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemOf([&] { Validation::validateFlatPanSourceState(c.state, P); }),
                  c.expected);
    }
    EXPECT_EQ(problemOf([&] { Validation::validateFlatPanSourceState(std::nullopt, P); }),
              std::nullopt);
}

}  // namespace
}  // namespace mavrelund
