#include "core/model/QVXSteinbergInsertSource.hpp"

#include "core/model/QVXSteinbergInsertRouting.hpp"
#include "core/model/QVXSteinbergUnresolvedInsertOwner.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Point = QVXSteinbergInsertSource::AutomationPoint;

TEST(QVXSteinbergInsertSource, PointFromValuesKeepsSinglePrecision) {
    const Point point = Point::fromPositionValue(1.5, 0.1);
    EXPECT_EQ(point.position, 1.5);
    EXPECT_EQ(point.positionBits, std::bit_cast<std::uint64_t>(1.5));
    EXPECT_EQ(point.value, static_cast<double>(0.1f));
    EXPECT_NE(point.value, 0.1);
    EXPECT_EQ(point.valueBits, std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(Point::fromBits(point.positionBits, point.valueBits), point);
}

TEST(QVXSteinbergInsertSource, ValueRoundsToSinglePrecisionBits) {
    const double largest = std::numeric_limits<float>::max();
    // Halfway between the largest float and 2^128.
    const double halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    struct Case {
        const char* name;
        double value;
        std::uint32_t bits;
    };
    const std::vector<Case> cases = {
        {"zero", 0.0, 0x00000000u},
        {"negative zero", -0.0, 0x80000000u},
        {"one", 1.0, 0x3F800000u},
        {"half", 0.5, 0x3F000000u},
        {"largest float", largest, 0x7F7FFFFFu},
        {"just above the largest float", std::nextafter(largest, 1e300), 0x7F7FFFFFu},
        {"just below halfway", std::nextafter(halfway, 0.0), 0x7F7FFFFFu},
        {"halfway rounds to infinity", halfway, 0x7F800000u},
        {"far beyond", 1e300, 0x7F800000u},
        {"far beyond, negative", -1e300, 0xFF800000u},
        {"infinity", std::numeric_limits<double>::infinity(), 0x7F800000u},
        {"below the smallest subnormal", 1e-50, 0x00000000u},
        {"smallest subnormal", std::ldexp(1.0, -149), 0x00000001u},
        {"quiet NaN", std::numeric_limits<double>::quiet_NaN(), 0x7FC00000u},
        {"NaN keeps sign and leading payload", std::bit_cast<double>(0xFFF4000020000000ull),
         0xFFE00001u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point point = Point::fromPositionValue(0, c.value);
        EXPECT_EQ(point.valueBits, c.bits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(point.value),
                  std::bit_cast<std::uint64_t>(static_cast<double>(std::bit_cast<float>(c.bits))));
    }
}

TEST(QVXSteinbergInsertSource, PointFromBitsAndNaN) {
    const Point fromBits = Point::fromBits(std::bit_cast<std::uint64_t>(-2.25), 0x3F000000u);
    EXPECT_EQ(fromBits.position, -2.25);
    EXPECT_EQ(fromBits.value, 0.5);

    const Point nanPosition = Point::fromPositionValue(std::nan(""), 0.5);
    EXPECT_FALSE(nanPosition == nanPosition);
}

TEST(QVXSteinbergInsertSource, LaneInitializerTakesPointsBeforePrefix) {
    const std::vector<Point> points = {Point::fromPositionValue(0, 0.25)};
    const Bytes prefix = {1, 2, 3};
    const QVXSteinbergInsertSource::AutomationLane lane(
        42, QVXSteinbergInsertSource::AutomationTimeDomain::seconds, points, prefix, true);
    EXPECT_EQ(lane.parameterID, 42u);
    EXPECT_EQ(lane.timeDomain, QVXSteinbergInsertSource::AutomationTimeDomain::seconds);
    EXPECT_EQ(lane.points, points);
    EXPECT_EQ(lane.basisPrefix, prefix);
    EXPECT_TRUE(lane.active);
}

TEST(QVXSteinbergUnresolvedInsertOwner, InitializerTakesBytesSecond) {
    using Owner = QVXSteinbergUnresolvedInsertOwner;
    const Owner bare(Owner::Reason::malformedRack, Bytes{9, 8});
    EXPECT_EQ(bare.reason, Owner::Reason::malformedRack);
    EXPECT_EQ(bare.attributeWire, (Bytes{9, 8}));
    EXPECT_EQ(bare.sourceOwnerReceipt, std::nullopt);
    EXPECT_EQ(bare.ownerContentOffset, std::nullopt);
    EXPECT_EQ(bare.attributeWireOffset, std::nullopt);
    EXPECT_EQ(bare.positionRoster, std::nullopt);

    const std::vector<Owner::PositionEvidence> roster = {{0, 1, {7}}, {1, std::nullopt, {}}};
    const Owner full(Owner::Reason::ownerMismatch, Bytes{1}, "17", 100, 200, roster);
    EXPECT_EQ(full.sourceOwnerReceipt, "17");
    EXPECT_EQ(full.ownerContentOffset, 100);
    EXPECT_EQ(full.attributeWireOffset, 200);
    EXPECT_EQ(full.positionRoster, roster);
}

TEST(QVXSteinbergInsertRecords, RawTexts) {
    using Domain = QVXSteinbergInsertSource::AutomationTimeDomain;
    using Reason = QVXSteinbergUnresolvedInsertOwner::Reason;
    EXPECT_EQ(fromRaw<Domain>("ppq480"), Domain::ppq480);
    EXPECT_EQ(fromRaw<Domain>("seconds"), Domain::seconds);
    EXPECT_EQ(fromRaw<Domain>("PPQ480"), std::nullopt);
    const std::vector<std::string> reasons = {"ownerMismatch", "malformedRack", "malformedPosition",
                                              "malformedAutomation", "malformedOwnerReceipt"};
    std::vector<std::string> raw;
    for (Reason reason : allCases<Reason>())
        raw.emplace_back(toRaw(reason));
    EXPECT_EQ(raw, reasons);
}

TEST(QVXSteinbergInsertRouting, IsDirect) {
    using Routing = QVXSteinbergInsertRouting;
    const auto direct = [](std::vector<std::uint64_t> speakers) {
        std::vector<Routing::Channel> channels;
        for (std::uint64_t speaker : speakers)
            channels.push_back({speaker, {{0, 0, speaker}}});
        return channels;
    };
    Routing twoConnections{direct({1, 2}), direct({1, 2})};
    twoConnections.input[1].connections.push_back({0, 0, 2});
    Routing arrangementIndex{direct({1, 2}), direct({1, 2})};
    arrangementIndex.previousOutput[0].connections[0].arrangementIndex = 1;
    Routing connectionID{direct({1, 2}), direct({1, 2})};
    connectionID.input[0].connections[0].id = 3;
    Routing crossed{direct({1, 2}), direct({1, 2})};
    crossed.input[0].connections[0].speaker = 2;
    Routing unconnected{direct({1}), direct({1})};
    unconnected.input[0].connections.clear();

    struct Case {
        const char* name;
        Routing routing;
        std::vector<std::uint64_t> previous;
        std::vector<std::uint64_t> input;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"stereo one to one", {direct({1, 2}), direct({1, 2})}, {1, 2}, {1, 2}, true},
        {"mono into stereo", {direct({1}), direct({1, 2})}, {1}, {1, 2}, true},
        {"empty previous output", {{}, direct({1})}, {}, {1}, false},
        {"both empty", {{}, {}}, {}, {}, false},
        {"speaker order differs", {direct({2, 1}), direct({1, 2})}, {1, 2}, {1, 2}, false},
        {"fewer channels than speakers", {direct({1}), direct({1})}, {1, 2}, {1}, false},
        {"more channels than speakers", {direct({1, 2}), direct({1})}, {1}, {1}, false},
        {"two connections", twoConnections, {1, 2}, {1, 2}, false},
        {"non-zero arrangement index", arrangementIndex, {1, 2}, {1, 2}, false},
        {"non-zero connection id", connectionID, {1, 2}, {1, 2}, false},
        {"connection to another speaker", crossed, {1, 2}, {1, 2}, false},
        {"no connection", unconnected, {1}, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.routing.isDirect(c.previous, c.input), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
