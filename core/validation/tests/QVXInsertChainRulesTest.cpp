#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;
using testing::problemOf;
using AutomationPoint = QVXSteinbergInsertSource::AutomationPoint;
using AutomationLane = QVXSteinbergInsertSource::AutomationLane;
using TimeDomain = QVXSteinbergInsertSource::AutomationTimeDomain;

const std::string vst3Class = "0123456789ABCDEF0123456789ABCDEF";

Bytes secondsBasis() {
    return {0, 0, 0, 0, 0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
}

Bytes ppqBasis(std::uint32_t a, std::uint32_t b) {
    Bytes prefix(24, 0);
    for (int i = 0; i < 4; ++i) {
        prefix[12 + i] = static_cast<std::uint8_t>(a >> (24 - 8 * i));
        prefix[20 + i] = static_cast<std::uint8_t>(b >> (24 - 8 * i));
    }
    return prefix;
}

AutomationLane lane(std::uint32_t parameterID, std::vector<AutomationPoint> points,
                    Bytes basis = secondsBasis(), TimeDomain domain = TimeDomain::seconds) {
    return AutomationLane(parameterID, domain, std::move(points), std::move(basis), true);
}

std::vector<AutomationPoint> points(std::vector<std::pair<double, double>> positionsAndValues) {
    std::vector<AutomationPoint> result;
    for (const auto& [position, value] : positionsAndValues)
        result.push_back(AutomationPoint::fromPositionValue(position, value));
    return result;
}

// A Cubase/Nuendo insert bound to its VST3 class and instance, with one automation lane.
QVXInsert steinbergInsert(std::int64_t slot) {
    QVXInsert insert(slot);
    insert.format = "VST3";
    insert.identifier = vst3Class;
    insert.state = Bytes{1, 2, 3};
    QVXSteinbergInsertSource source;
    source.instanceIdentifier = vst3Class + "-" + std::to_string(slot + 10);
    source.componentState = Bytes{1, 2, 3};
    source.activeField = 1;
    source.automation = {lane(7, points({{0, 0.0}, {10, 1.0}}))};
    insert.sourceInstanceID = source.instanceIdentifier;
    insert.steinbergSource = source;
    return insert;
}

QVXSteinbergInsertRack rack(std::vector<std::int64_t> occupied) {
    QVXSteinbergInsertRack result;
    result.separationPosition = 8;
    result.positionStates.assign(16, 0);
    for (const std::int64_t position : occupied)
        result.positionStates[static_cast<std::size_t>(position)] = 1;
    return result;
}

// The master chain: Cubase/Nuendo inserts in slots 0 and 3 and their rack.
void steinbergMaster(QVXSession& s) {
    s.masterInserts = {steinbergInsert(0), steinbergInsert(3)};
    s.masterSteinbergInsertRack = rack({0, 3});
}

QVXSteinbergInsertSource& source(QVXSession& s, std::size_t i = 0) {
    return *s.masterInserts[i].steinbergSource;
}

// Runs `change` on the Cubase/Nuendo master chain.
std::function<void(QVXSession&)> master(std::function<void(QVXSession&)> change) {
    return [change](QVXSession& s) {
        steinbergMaster(s);
        change(s);
    };
}

const std::string m0 = "$.session.masterInserts[0]";
const std::string s0 = m0 + ".steinbergSource";
const std::string masterRack = "$.session.masterSteinbergInsertRack";

TEST(QVXInsertChainRules, InsertsAndSteinbergSources) {
    const std::string receiptReason = "must be a canonical positive UInt64 decimal string";
    const std::string bindingReason = "must bind an exact VST3 identity and instance suffix";
    const std::string laneReason = "automation ParamIDs must be unique and non-empty";
    const std::string pointReason = "automation points must be finite and physically ordered";
    expectValidateResults({
        {"Cubase/Nuendo master chain", master([](QVXSession&) {}), std::nullopt},
        {"declared channels checked first",
         [](QVXSession& s) {
             s.masterInserts = {QVXInsert(0), QVXInsert(0)};
             s.masterInserts[1].declaredInputChannels = 2;
         },
         invalid("$.session.masterInserts[1]",
                 "declared input and output channel counts must occur together")},
        {"two inserts in slot 0",
         [](QVXSession& s) { s.tracks[0].inserts.push_back(QVXInsert(0)); },
         invalid("$.session.tracks[0].inserts[1].slot", "duplicate insert slot 0")},
        {"empty instance identifier",
         master([](QVXSession& s) { source(s).instanceIdentifier = ""; }),
         invalid(s0 + ".instanceIdentifier", "must not be empty")},
        {"largest receipt",
         master([](QVXSession& s) { source(s).sourcePluginReceipt = "18446744073709551615"; }),
         std::nullopt},
        {"receipt 0", master([](QVXSession& s) { source(s).sourcePluginReceipt = "0"; }),
         invalid(s0 + ".sourcePluginReceipt", receiptReason)},
        {"receipt 01", master([](QVXSession& s) { source(s).sourcePluginReceipt = "01"; }),
         invalid(s0 + ".sourcePluginReceipt", receiptReason)},
        {"receipt +1", master([](QVXSession& s) { source(s).sourcePluginReceipt = "+1"; }),
         invalid(s0 + ".sourcePluginReceipt", receiptReason)},
        {"receipt past UInt64",
         master([](QVXSession& s) { source(s).sourcePluginReceipt = "18446744073709551616"; }),
         invalid(s0 + ".sourcePluginReceipt", receiptReason)},
        {"instance id of another occurrence",
         master([](QVXSession& s) { s.masterInserts[0].sourceInstanceID = vst3Class + "-99"; }),
         invalid(m0 + ".sourceInstanceID",
                 "does not match the exact Steinberg occurrence receipt")},
        {"no instance id",
         master([](QVXSession& s) { s.masterInserts[0].sourceInstanceID.reset(); }), std::nullopt},
        {"instance suffix without digits", master([](QVXSession& s) {
             source(s).instanceIdentifier = vst3Class + "-";
             s.masterInserts[0].sourceInstanceID.reset();
         }),
         invalid(s0, bindingReason)},
        {"instance suffix 1a", master([](QVXSession& s) {
             source(s).instanceIdentifier = vst3Class + "-1a";
             s.masterInserts[0].sourceInstanceID.reset();
         }),
         invalid(s0, bindingReason)},
        {"lower-case class identifier", master([](QVXSession& s) {
             s.masterInserts[0].identifier = "0123456789abcdef0123456789abcdef";
         }),
         invalid(s0, bindingReason)},
        {"format VST", master([](QVXSession& s) { s.masterInserts[0].format = "VST"; }),
         invalid(s0, bindingReason)},
        {"instance of another class", master([](QVXSession& s) {
             source(s).instanceIdentifier = "F" + vst3Class.substr(1) + "-10";
             s.masterInserts[0].sourceInstanceID.reset();
         }),
         invalid(s0, bindingReason)},
        {"active field -1", master([](QVXSession& s) { source(s).activeField = -1; }),
         invalid(s0 + ".activeField", "must be 0 or 1")},
        {"state absent", master([](QVXSession& s) { s.masterInserts[0].state.reset(); }),
         invalid(m0 + ".state", "must equal Steinberg component state")},
        {"state differs", master([](QVXSession& s) {
             s.masterInserts[0].state = Bytes{1, 2};
         }),
         invalid(m0 + ".state", "must equal Steinberg component state")},
        {"repeated parameter id", master([](QVXSession& s) {
             source(s).automation.push_back(lane(8, points({{0, 0.5}})));
             source(s).automation.push_back(lane(7, points({{0, 0.5}})));
         }),
         invalid(s0 + ".automation[2]", laneReason)},
        {"parameter id past the largest", master([](QVXSession& s) {
             source(s).automation = {lane(4294963095u, points({{0, 0}}))};
         }),
         invalid(s0 + ".automation[0]", laneReason)},
        {"largest parameter id", master([](QVXSession& s) {
             source(s).automation = {lane(4294963094u, points({{0, 0}}))};
         }),
         std::nullopt},
        {"seconds basis with a wrong last byte",
         master([](QVXSession& s) { source(s).automation[0].basisPrefix.back() = 0x01; }),
         invalid(s0 + ".automation[0]", laneReason)},
        {"ppq basis with equal numbers", master([](QVXSession& s) {
             source(s).automation = {
                 lane(7, points({{0, 0}}), ppqBasis(480, 480), TimeDomain::ppq480)};
         }),
         invalid(s0 + ".automation[0]", laneReason)},
        {"ppq basis with distinct numbers", master([](QVXSession& s) {
             source(s).automation = {
                 lane(7, points({{0, 0}}), ppqBasis(480, 960000), TimeDomain::ppq480)};
         }),
         std::nullopt},
        {"lane without points fails on the id rule",
         master([](QVXSession& s) { source(s).automation[0].points.clear(); }),
         invalid(s0 + ".automation[0]", laneReason)},
        {"point value past 1", master([](QVXSession& s) {
             source(s).automation[0].points = points({{0, 1.0000001}});
         }),
         invalid(s0 + ".automation[0]", pointReason)},
        {"double value with single-precision bits", master([](QVXSession& s) {
             AutomationPoint point = AutomationPoint::fromPositionValue(0, 0.1);
             point.value = 0.1;
             source(s).automation[0].points = {point};
         }),
         invalid(s0 + ".automation[0]", pointReason)},
        {"negative zero value", master([](QVXSession& s) {
             source(s).automation[0].points = points({{0, -0.0}});
         }),
         std::nullopt},
        {"position bits of another position",
         master([](QVXSession& s) { source(s).automation[0].points[1].positionBits = 0; }),
         invalid(s0 + ".automation[0]", pointReason)},
        {"infinite position", master([](QVXSession& s) {
             source(s).automation[0].points = points({{INFINITY, 0}});
         }),
         invalid(s0 + ".automation[0]", pointReason)},
        {"equal positions", master([](QVXSession& s) {
             source(s).automation[0].points = points({{0, 0}, {0, 1}, {10, 0.5}});
         }),
         std::nullopt},
        {"decreasing positions", master([](QVXSession& s) {
             source(s).automation[0].points = points({{10, 0}, {0, 0}});
         }),
         invalid(s0 + ".automation[0]", pointReason)},
    });
}

TEST(QVXInsertChainRules, Parameters) {
    const auto param = [](std::int64_t index, std::size_t rawPoints,
                          std::optional<std::size_t> lanePoints) {
        QVXInsertParam result;
        result.index = index;
        result.points.resize(rawPoints);
        if (lanePoints)
            result.lane = std::vector<QVXInsertParam::LanePoint>(*lanePoints);
        return result;
    };
    const std::string p = "$.session.tracks[0].inserts[0].params";
    expectValidateResults({
        {"raw points beside an empty lane",
         [&](QVXSession& s) {
             s.tracks[0].inserts[0].params = {param(0, 2, 0), param(1, 0, 1)};
         },
         std::nullopt},
        {"repeated parameter index",
         [&](QVXSession& s) {
             s.tracks[0].inserts[0].params = {param(4, 0, {}), param(5, 0, {}), param(4, 0, {})};
         },
         invalid(p + "[2].index", "duplicate insert parameter index 4")},
        {"same index on two inserts",
         [&](QVXSession& s) {
             s.tracks[0].inserts.push_back(QVXInsert(1));
             s.tracks[0].inserts[0].params = {param(4, 0, {})};
             s.tracks[0].inserts[1].params = {param(4, 0, {})};
         },
         std::nullopt},
        {"raw points and a normalised lane",
         [&](QVXSession& s) { s.tracks[0].inserts[0].params = {param(0, 2, 1)}; },
         invalid(p + "[0].lane", "raw points and normalized lane are competing carriers")},
    });
}

TEST(QVXInsertChainRules, Racks) {
    const std::string bijective = "rack occupancy and Steinberg inserts must be bijective";
    expectValidateResults({
        {"bypass field 2",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->bypassField = 2; }),
         invalid(masterRack + ".bypassField", "must be 0 or 1")},
        {"rack receipt 01",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->sourceOwnerReceipt = "01"; }),
         invalid(masterRack + ".sourceOwnerReceipt",
                 "must be a canonical positive UInt64 decimal string")},
        {"rack receipt 42",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->sourceOwnerReceipt = "42"; }),
         std::nullopt},
        {"separation position 0",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->separationPosition = 0; }),
         invalid(masterRack + ".separationPosition", "must be in 1...15")},
        {"separation position 16",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->separationPosition = 16; }),
         invalid(masterRack + ".separationPosition", "must be in 1...15")},
        {"fifteen position states",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->positionStates.pop_back(); }),
         invalid(masterRack + ".positionStates", "must contain 16 zero-or-one positional states")},
        {"position state 2",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->positionStates[5] = 2; }),
         invalid(masterRack + ".positionStates", "must contain 16 zero-or-one positional states")},
        {"occupied position without an insert",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->positionStates[5] = 1; }),
         invalid(masterRack, bijective)},
        {"insert on a free position",
         master([](QVXSession& s) { s.masterSteinbergInsertRack->positionStates[3] = 0; }),
         invalid(masterRack, bijective)},
        {"an insert without a Cubase/Nuendo source",
         master([](QVXSession& s) { s.masterInserts.push_back(QVXInsert(5)); }),
         invalid(masterRack, bijective)},
        {"empty rack and chain", [](QVXSession& s) { s.masterSteinbergInsertRack = rack({}); },
         std::nullopt},
        {"Cubase/Nuendo insert without its rack",
         master([](QVXSession& s) { s.masterSteinbergInsertRack.reset(); }),
         invalid("$.session.masterInserts", "Steinberg insert requires its owning rack")},
        {"track rack",
         [](QVXSession& s) {
             s.tracks[1].inserts = {steinbergInsert(2)};
             s.tracks[1].steinbergInsertRack = rack({2});
         },
         std::nullopt},
        {"track rack out of step",
         [](QVXSession& s) {
             s.tracks[1].inserts = {steinbergInsert(2)};
             s.tracks[1].steinbergInsertRack = rack({1});
         },
         invalid("$.session.tracks[1].steinbergInsertRack", bijective)},
        {"track chain without its rack",
         [](QVXSession& s) { s.tracks[1].inserts = {steinbergInsert(2)}; },
         invalid("$.session.tracks[1].inserts", "Steinberg insert requires its owning rack")},
    });
}

TEST(QVXInsertChainRules, UnresolvedInsertOwners) {
    using Owner = QVXSteinbergUnresolvedInsertOwner;
    const auto roster = [](std::size_t count) {
        std::vector<Owner::PositionEvidence> entries(count);
        for (std::size_t k = 0; k < count; ++k)
            entries[k].index = static_cast<std::int64_t>(k);
        return entries;
    };
    const auto owner = [](std::function<void(Owner&)> change) {
        return [change](QVXSession& s) {
            Owner record(Owner::Reason::ownerMismatch, Bytes{1});
            change(record);
            s.tracks[1].steinbergUnresolvedInsertOwner = record;
        };
    };
    const std::string u = "$.session.tracks[1].steinbergUnresolvedInsertOwner";
    expectValidateResults({
        {"owner with full evidence", owner([&](Owner& o) {
             o.sourceOwnerReceipt = "17";
             o.ownerContentOffset = 100;
             o.attributeWireOffset = 100;
             o.positionRoster = roster(16);
             (*o.positionRoster)[3].state = 1;
         }),
         std::nullopt},
        {"owner beside an insert",
         [&](QVXSession& s) {
             owner([](Owner&) {})(s);
             s.tracks[1].inserts = {QVXInsert(0)};
         },
         invalid(u, "cannot compete with a resolved insert rack")},
        {"owner beside a rack",
         [&](QVXSession& s) {
             owner([](Owner&) {})(s);
             s.tracks[1].steinbergInsertRack = rack({});
         },
         invalid(u, "cannot compete with a resolved insert rack")},
        {"empty owner receipt", owner([](Owner& o) { o.sourceOwnerReceipt = ""; }),
         invalid(u + ".sourceOwnerReceipt", "must be a canonical positive UInt64 decimal string")},
        {"negative content offset", owner([](Owner& o) { o.ownerContentOffset = -1; }),
         invalid(u + ".ownerContentOffset", "must not be negative")},
        {"negative wire offset", owner([](Owner& o) { o.attributeWireOffset = -1; }),
         invalid(u + ".attributeWireOffset", "must not be negative")},
        {"wire before the content", owner([](Owner& o) {
             o.ownerContentOffset = 10;
             o.attributeWireOffset = 9;
         }),
         invalid(u + ".attributeWireOffset", "must not precede ownerContentOffset")},
        {"short roster", owner([&](Owner& o) { o.positionRoster = roster(15); }),
         invalid(u + ".positionRoster", "must contain the proven 16-slot roster")},
        {"entry out of place", owner([&](Owner& o) {
             o.positionRoster = roster(16);
             (*o.positionRoster)[5].index = 6;
         }),
         invalid(u + ".positionRoster[5].index", "must equal its slot position")},
        {"entry state 2", owner([&](Owner& o) {
             o.positionRoster = roster(16);
             (*o.positionRoster)[9].state = 2;
         }),
         invalid(u + ".positionRoster[9].state", "must be 0 or 1 when proven")},
    });
}

TEST(QVXInsertChainRules, AutomationPredicates) {
    struct PrefixCase {
        std::string name;
        Bytes prefix;
        TimeDomain domain;
        bool valid;
    };
    Bytes ppqNonZeroPadding = ppqBasis(480, 960);
    ppqNonZeroPadding[17] = 1;
    Bytes ppqShort = ppqBasis(480, 960);
    ppqShort.pop_back();
    for (const PrefixCase& row : std::vector<PrefixCase>{
             {"seconds basis", secondsBasis(), TimeDomain::seconds, true},
             {"seconds basis under ppq", secondsBasis(), TimeDomain::ppq480, false},
             {"empty seconds prefix", {}, TimeDomain::seconds, false},
             {"ppq basis", ppqBasis(480, 960), TimeDomain::ppq480, true},
             {"ppq basis with A zero", ppqBasis(0, 960), TimeDomain::ppq480, false},
             {"ppq basis with B zero", ppqBasis(480, 0), TimeDomain::ppq480, false},
             {"ppq basis with padding", ppqNonZeroPadding, TimeDomain::ppq480, false},
             {"ppq basis of 23 bytes", ppqShort, TimeDomain::ppq480, false},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QVXModelValidation::isValidAutomationBasisPrefix(row.prefix, row.domain),
                  row.valid);
    }

    EXPECT_TRUE(QVXModelValidation::areAutomationPointsCanonical({}));
    EXPECT_TRUE(QVXModelValidation::areAutomationPointsCanonical(points({{0, 0}, {5, 1}})));
    EXPECT_FALSE(QVXModelValidation::areAutomationPointsCanonical(points({{0, NAN}})));
    EXPECT_FALSE(QVXModelValidation::areAutomationPointsCanonical(points({{0, -0.25}})));
    EXPECT_TRUE(QVXModelValidation::areAutomationPointsOrdered(points({{3, 0}, {3, 0}})));
    EXPECT_FALSE(QVXModelValidation::areAutomationPointsOrdered(points({{3, 0}, {NAN, 0}})));
}

}  // namespace
}  // namespace mavrelund
