#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;
using testing::problemOf;

QVXBus bus(std::string name, std::optional<std::int64_t> id,
           std::optional<std::int64_t> parent = std::nullopt) {
    QVXBus result;
    result.name = std::move(name);
    result.format = "stereo";
    result.id = id;
    result.parentBusId = parent;
    result.channels = 2;
    return result;
}

QVXHardwarePath hardwarePath(std::optional<std::size_t> portCount) {
    QVXHardwarePath path;
    path.name = "Out";
    path.channels = {1, 2};
    if (portCount)
        path.ports = std::vector<QVXHardwarePort>(*portCount);
    return path;
}

QVXTrack& dialog(QVXSession& s) {
    return s.tracks[0];
}

QVXTrack& fxReturn(QVXSession& s) {
    return s.tracks[1];
}

QVXOutputEdge edge(std::string busName, std::optional<std::int64_t> busID, bool isMain) {
    QVXOutputEdge result(std::move(busName));
    result.busId = busID;
    result.isMain = isMain;
    return result;
}

QVXSend pluginInputSend(std::string owner, std::string instance, std::int64_t insertSlot) {
    QVXSend send("");
    send.slot = 2;
    send.destinationPluginInput =
        QVXPluginInputEndpoint{std::move(owner), std::move(instance), insertSlot, 1};
    return send;
}

QVXSend busSend(std::int64_t slot) {
    QVXSend send("FX");
    send.slot = slot;
    send.destinationBusId = 2;
    return send;
}

TEST(QVXBusRules, BusGraph) {
    expectValidateResults({
        {"buses without ids",
         [](QVXSession& s) {
             s.buses.push_back(bus("A", std::nullopt));
             s.buses.push_back(bus("B", std::nullopt));
         },
         std::nullopt},
        {"repeated bus id", [](QVXSession& s) { s.buses.push_back(bus("Dup", 2)); },
         invalid("$.session.buses[2].id", "duplicate bus ID 2")},
        {"hardware path index past the end",
         [](QVXSession& s) {
             s.hardwarePaths = {hardwarePath({}), hardwarePath({})};
             s.buses[0].hwPathIndex = 2;
         },
         invalid("$.session.buses[0].hwPathIndex", "index 2 exceeds hardwarePaths")},
        {"negative hardware path index", [](QVXSession& s) { s.buses[0].hwPathIndex = -1; },
         std::nullopt},
        {"hardware path without ports",
         [](QVXSession& s) {
             s.hardwarePaths = {hardwarePath({})};
             s.buses[0].hwPathIndex = 0;
             s.buses[0].channels = 6;
         },
         std::nullopt},
        {"ports matching the channels",
         [](QVXSession& s) {
             s.hardwarePaths = {hardwarePath(2)};
             s.buses[0].hwPathIndex = 0;
         },
         std::nullopt},
        {"two ports under six channels",
         [](QVXSession& s) {
             s.hardwarePaths = {hardwarePath(2)};
             s.buses[1].hwPathIndex = 0;
             s.buses[1].channels = 6;
         },
         invalid("$.session.buses[1].hwPathIndex",
                 "symbolic port slots must match the endpoint's complete channel order")},
        {"two default monitors",
         [](QVXSession& s) {
             s.buses[0].isDefaultMonitor = true;
             s.buses[1].isDefaultMonitor = true;
         },
         invalid("$.session.buses[1].isDefaultMonitor", "only one default monitor bus is allowed")},
        {"child of a known bus", [](QVXSession& s) { s.buses.push_back(bus("Sub", 3, 1)); },
         std::nullopt},
        {"dangling parent before a cycle",
         [](QVXSession& s) {
             s.buses[0].parentBusId = 2;
             s.buses[1].parentBusId = 1;
             s.buses.push_back(bus("Sub", 3, 7));
         },
         invalid("$.session.buses[2].parentBusId", "dangling parent bus ID 7")},
        {"bus that is its own parent", [](QVXSession& s) { s.buses.push_back(bus("Self", 5, 5)); },
         invalid("$.session.buses[2].parentBusId", "bus parent graph contains a cycle")},
        // Walk from bus 1: 1 -> 2 -> 3 -> 1; bus 3 (position 3) closes the loop.
        {"cycle of three",
         [](QVXSession& s) {
             s.buses = {bus("Main", 1, 2), bus("X", 9), bus("FX", 2, 3), bus("C", 3, 1)};
         },
         invalid("$.session.buses[3].parentBusId", "bus parent graph contains a cycle")},
        {"chains sharing an ancestor",
         [](QVXSession& s) {
             s.buses.push_back(bus("A", 3, 1));
             s.buses.push_back(bus("B", 4, 3));
             s.buses.push_back(bus("C", 5, 3));
         },
         std::nullopt},
    });
}

TEST(QVXBusRules, TrackEndpoints) {
    expectValidateResults({
        {"owned bus that does not exist", [](QVXSession& s) { fxReturn(s).ownedBusId = 9; },
         invalid("$.session.tracks[1].ownedBusId", "dangling bus ID 9")},
        {"bus owned twice", [](QVXSession& s) { dialog(s).ownedBusId = 2; },
         invalid("$.session.tracks[1].ownedBusId", "bus ID 2 is already owned by another track")},
        {"output id with another bus name", [](QVXSession& s) { dialog(s).output = "FX"; },
         invalid("$.session.tracks[0].outputBusId",
                 "endpoint ID conflicts with the compatibility name")},
        {"output name in decomposed form",
         [](QVXSession& s) {
             s.buses[0].name = "Sc\xC3\xA8ne";
             dialog(s).output = "Sce\xCC\x80ne";
             fxReturn(s).output = "Sc\xC3\xA8ne";
         },
         std::nullopt},
        {"output id without the output name", [](QVXSession& s) { dialog(s).output.reset(); },
         invalid("$.session.tracks[0].outputBusId", "requires the compatibility output name")},
        {"dangling output id", [](QVXSession& s) { dialog(s).outputBusId = 4; },
         invalid("$.session.tracks[0].outputBusId", "dangling bus ID 4")},
        {"input id with another bus name", [](QVXSession& s) { fxReturn(s).input = "Main"; },
         invalid("$.session.tracks[1].inputBusId",
                 "endpoint ID conflicts with the compatibility name")},
        {"input id without the input name", [](QVXSession& s) { fxReturn(s).input.reset(); },
         invalid("$.session.tracks[1].inputBusId", "requires the compatibility input name")},
        {"extra output ids of another count",
         [](QVXSession& s) {
             dialog(s).extraOutputs = {"FX"};
             dialog(s).extraOutputBusIds = {2, std::nullopt};
         },
         invalid("$.session.tracks[0].extraOutputBusIds",
                 "must have one identity slot per additional output name")},
        {"no extra output ids beside three names",
         [](QVXSession& s) {
             dialog(s).extraOutputs = {"A", "B", "C"};
         },
         std::nullopt},
        {"extra output id 0",
         [](QVXSession& s) {
             dialog(s).extraOutputs = {"A", "B"};
             dialog(s).extraOutputBusIds = {std::nullopt, 0};
         },
         invalid("$.session.tracks[0].extraOutputBusIds[1]",
                 "must be a positive endpoint ID or null")},
        {"extra output id with another bus name",
         [](QVXSession& s) {
             dialog(s).extraOutputs = {"FX", "Main"};
             dialog(s).extraOutputBusIds = {2, 2};
         },
         invalid("$.session.tracks[0].extraOutputBusIds[1]",
                 "endpoint ID conflicts with the compatibility name")},
        {"main edge on another bus",
         [](QVXSession& s) {
             dialog(s).outputEdges = {edge("FX", 2, false), edge("FX", 2, true)};
         },
         invalid("$.session.tracks[0].outputBusId", "conflicts with the main output edge bus ID")},
        {"main edge on the output bus",
         [](QVXSession& s) {
             dialog(s).outputEdges = {edge("FX", 2, false), edge("Main", 1, true)};
         },
         std::nullopt},
        {"edge with another bus name",
         [](QVXSession& s) { dialog(s).outputEdges = {edge("Main", 2, false)}; },
         invalid("$.session.tracks[0].outputEdges[0].busId",
                 "endpoint ID conflicts with the compatibility name")},
        {"send to a dangling bus", [](QVXSession& s) { dialog(s).sends[0].destinationBusId = 8; },
         invalid("$.session.tracks[0].sends[0].destinationBusId", "dangling bus ID 8")},
        {"disconnected main output with an output name",
         [](QVXSession& s) { fxReturn(s).mainOutputDisconnected = true; },
         invalid("$.session.tracks[1].mainOutputDisconnected",
                 "cannot be true when output is assigned")},
        {"disconnected input with an input",
         [](QVXSession& s) { fxReturn(s).inputDisconnected = true; },
         invalid("$.session.tracks[1].inputDisconnected", "cannot be true when input is assigned")},
        {"disconnected input id without its name fails on the name first",
         [](QVXSession& s) {
             fxReturn(s).inputDisconnected = true;
             fxReturn(s).input.reset();
         },
         invalid("$.session.tracks[1].inputBusId", "requires the compatibility input name")},
    });
}

TEST(QVXBusRules, MainChannelCopy) {
    const auto copy = [](std::int64_t width,
                         std::optional<std::vector<std::int64_t>> destinations) {
        return [=](QVXSession& s) {
            dialog(s).mainOutputPool = QVXMainOutputPool{2, {}};
            dialog(s).mainChannelCopy = QVXMainChannelCopy{0, width, destinations};
        };
    };
    const auto problem = invalid("$.session.tracks[0].mainChannelCopy",
                                 "requires an exact output endpoint and a bounded local "
                                 "destination map");
    expectValidateResults({
        {"copy into the output bus", copy(2, std::vector<std::int64_t>{1, 0}), std::nullopt},
        {"copy without an output bus",
         [&](QVXSession& s) {
             copy(1, std::nullopt)(s);
             dialog(s).outputBusId.reset();
         },
         problem},
        {"copy wider than the output bus",
         [&](QVXSession& s) {
             copy(2, std::nullopt)(s);
             s.buses[0].channels = 1;
         },
         problem},
        {"destination channel past the output bus", copy(2, std::vector<std::int64_t>{0, 2}),
         problem},
    });
}

TEST(QVXBusRules, TrackTimebase) {
    const auto timebase = [](std::optional<QVXTimebaseMode> project, QVXTimebaseMode track,
                             bool isTickBased) {
        return [=](QVXSession& s) {
            s.projectTimebaseMode = project;
            dialog(s).timebaseMode = track;
            dialog(s).isTickBased = isTickBased;
        };
    };
    expectValidateResults({
        {"beats position only and tick based",
         timebase(std::nullopt, QVXTimebaseMode::beatsPositionOnly, true), std::nullopt},
        {"beats position only without ticks",
         timebase(std::nullopt, QVXTimebaseMode::beatsPositionOnly, false),
         invalid("$.session.tracks[0].isTickBased", "conflicts with resolved timebaseMode")},
        {"time with ticks", timebase(std::nullopt, QVXTimebaseMode::time, true),
         invalid("$.session.tracks[0].isTickBased", "conflicts with resolved timebaseMode")},
        {"inherit under a time project",
         timebase(QVXTimebaseMode::time, QVXTimebaseMode::inherit, false), std::nullopt},
        {"inherit under a beats project without ticks",
         timebase(QVXTimebaseMode::beatsPositionLengthRate, QVXTimebaseMode::inherit, false),
         invalid("$.session.tracks[0].isTickBased", "conflicts with resolved timebaseMode")},
        {"inherit without a project timebase",
         timebase(std::nullopt, QVXTimebaseMode::inherit, false),
         invalid("$.session.tracks[0].timebaseMode",
                 "inherit requires session.projectTimebaseMode")},
    });
}

TEST(QVXBusRules, Sends) {
    expectValidateResults({
        {"two sends in one slot",
         [](QVXSession& s) {
             dialog(s).sends = {busSend(2), busSend(1), busSend(2)};
         },
         invalid("$.session.tracks[0].sends[2].slot", "duplicate send slot 2")},
        {"same slots on two tracks", [](QVXSession& s) { fxReturn(s).sends = {busSend(0)}; },
         std::nullopt},
        {"plug-in input send beside a send in its slot",
         [](QVXSession& s) {
             dialog(s).sends = {busSend(2), pluginInputSend("t1", "insert-1", 0)};
         },
         std::nullopt},
        {"plug-in input send into another track",
         [](QVXSession& s) {
             fxReturn(s).inserts = {QVXInsert(4)};
             fxReturn(s).inserts[0].sourceInstanceID = "insert-2";
             dialog(s).sends.push_back(pluginInputSend("t2", "insert-2", 4));
         },
         std::nullopt},
        {"plug-in input of an unknown track",
         [](QVXSession& s) { dialog(s).sends.push_back(pluginInputSend("t9", "insert-1", 0)); },
         invalid("$.session.tracks[0].sends[1].destinationPluginInput.ownerTrackID",
                 "does not resolve to a session track owner")},
        {"plug-in input into an empty slot",
         [](QVXSession& s) { dialog(s).sends.push_back(pluginInputSend("t1", "insert-1", 3)); },
         invalid("$.session.tracks[0].sends[1].destinationPluginInput.insertSlot",
                 "destination track has no insert in slot 3")},
        {"plug-in input of another instance",
         [](QVXSession& s) { dialog(s).sends.push_back(pluginInputSend("t1", "insert-7", 0)); },
         invalid("$.session.tracks[0].sends[1].destinationPluginInput.insertInstanceID",
                 "does not match the exact source insert occurrence")},
        {"plug-in input into an insert without instance id",
         [](QVXSession& s) {
             dialog(s).inserts[0].sourceInstanceID.reset();
             dialog(s).sends.push_back(pluginInputSend("t1", "insert-1", 0));
         },
         invalid("$.session.tracks[0].sends[1].destinationPluginInput.insertInstanceID",
                 "does not match the exact source insert occurrence")},
        {"plug-in input endpoint out of range",
         [](QVXSession& s) { dialog(s).sends.push_back(pluginInputSend("t1", "insert-1", 16)); },
         invalid("$.session.tracks[0].sends[1].destinationPluginInput",
                 "invalid plug-in input owner, slot, or input index")},
    });
}

TEST(QVXBusRules, EndpointReferenceOnItsOwn) {
    QVXSession session = testing::validSession();
    const QVXModelValidation::BusIndex index = {{1, 0}, {2, 1}};
    struct Case {
        std::string name;
        std::optional<std::int64_t> id;
        std::optional<std::string> compatibilityName;
        std::optional<testing::ValidationProblem> expected;
    };
    for (const Case& row : std::vector<Case>{
             {"absent id", std::nullopt, "Anything", std::nullopt},
             {"matching name", 2, "FX", std::nullopt},
             {"no name to compare", 2, std::nullopt, std::nullopt},
             {"dangling without a name", 3, std::nullopt,
              invalid("$.t.member", "dangling bus ID 3")},
             {"other name", 1, "FX",
              invalid("$.t.member", "endpoint ID conflicts with the compatibility name")},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(problemOf([&] {
                      QVXModelValidation::validateBusEndpointReference(
                          row.id, "member", row.compatibilityName, index, "$.t", session);
                  }),
                  row.expected);
    }
}

// A long parent chain must stay linear (each id is walked once). Closing it from bus 1 walks
// 1 -> 100000 -> ... -> 2, and bus 2 (position 1) names 1 again.
TEST(QVXBusRules, LongParentChainPasses) {
    QVXSession session;
    constexpr std::int64_t count = 100000;
    session.buses.reserve(count);
    for (std::int64_t id = 1; id <= count; ++id)
        session.buses.push_back(
            bus("B", id, id > 1 ? std::optional<std::int64_t>(id - 1) : std::nullopt));
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(session); }), std::nullopt);
    session.buses.front().parentBusId = count;
    EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(session); }),
              invalid("$.session.buses[1].parentBusId", "bus parent graph contains a cycle"));
}

}  // namespace
}  // namespace mavrelund
