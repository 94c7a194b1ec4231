#include "policy/routing/DestinationRouting.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/tests/QVXErrorExpectations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXBus root(std::int64_t id, std::string name, std::string format = "stereo",
            bool physical = false) {
    QVXBus bus;
    bus.id = id;
    bus.name = std::move(name);
    bus.format = format;
    bus.channels = format == "5.1" ? 6 : format == "mono" ? 1 : 2;
    bus.isPhysicalOutput = physical;
    return bus;
}

QVXBus subPath(std::int64_t id, std::string name, std::int64_t parent) {
    QVXBus bus = root(id, std::move(name), "mono");
    bus.parentBusId = parent;
    bus.parentChannels = std::vector<std::int64_t>{0};
    return bus;
}

QVXSession sessionOf(std::vector<QVXBus> buses, std::vector<QVXTrack> tracks = {}) {
    QVXSession session;
    session.buses = std::move(buses);
    session.tracks = std::move(tracks);
    return session;
}

std::vector<std::string> busNames(const QVXSession& session) {
    std::vector<std::string> names;
    for (const QVXBus& bus : session.buses)
        names.push_back(bus.name);
    return names;
}

// Runs the preparation and collects the notices of both listeners.
struct Prepared {
    QVXSession session;
    std::vector<QVXConversionNotice> aliases;
    std::vector<QVXConversionNotice> unconnected;
};

Prepared prepare(const QVXSession& session, std::set<TextKey> reserved = {},
                 UserMessageTarget target = UserMessageTarget::reaper) {
    Prepared result;
    result.session = prepareDestinationRouting(
        session, reserved,
        [&](const QVXConversionNotice& notice) { result.aliases.push_back(notice); }, target,
        [&](const QVXConversionNotice& notice) { result.unconnected.push_back(notice); });
    return result;
}

TEST(DestinationRouting, DestinationNamesOfBuses) {
    struct Case {
        const char* name;
        std::vector<QVXBus> buses;
        std::set<TextKey> reserved;
        std::vector<std::string> expected;
        // The subject of each alias notice.
        std::vector<std::string> aliasSubjects;
    };
    const std::vector<Case> cases = {
        {"internal, then physical output of one name",
         {root(1, "Main"), root(2, "Main", "5.1", true)},
         {},
         {"Main", "Main (5.1)"},
         {"Main \u2192 Main (5.1)"}},
        {"physical output, then internal bus of one name",
         {root(1, "Main", "5.1", true), root(2, "Main")},
         {},
         {"Main", "Main (stereo)"},
         {"Main \u2192 Main (stereo)"}},
        {"two internal buses of one name",
         {root(1, "Main"), root(2, "Main", "5.1")},
         {},
         {"Main", "Main (5.1)"},
         {}},
        {"two physical outputs of one name",
         {root(1, "Out", "stereo", true), root(2, "Out", "stereo", true)},
         {},
         {"Out", "Out (stereo)"},
         {}},
        {"parenthesised name taken by another source bus",
         {root(1, "Main"), root(2, "Main"), root(3, "Main"), root(4, "Main (stereo)")},
         {},
         {"Main", "Main (stereo) (2)", "Main (stereo) (3)", "Main (stereo)"},
         {}},
        {"canonically equivalent names are one name",
         {root(1, "Caf\u00e9"), root(2, "Cafe\u0301")},
         {},
         {"Caf\u00e9", "Cafe\u0301 (stereo)"},
         {}},
        {"sub-paths sharing a name take their parent's destination name",
         {root(1, "Stage", "5.1"), subPath(2, "L", 1), root(3, "Mon"), subPath(4, "L", 3),
          subPath(5, "L", 1), subPath(6, "L", 1), subPath(7, "C", 1)},
         {},
         {"Stage", "Stage.L", "Mon", "Mon.L", "Stage.L (2)", "Stage.L (3)", "C"},
         {}},
        {"a sub-path under a renamed root",
         {root(1, "Main"), root(2, "Main", "5.1", true), subPath(3, "C", 2), subPath(4, "C", 1)},
         {},
         {"Main", "Main (5.1)", "Main (5.1).C", "Main.C"},
         {"Main \u2192 Main (5.1)"}},
        {"a sub-path whose qualified name is a source name",
         {root(1, "A"), subPath(2, "B", 1), root(3, "B"), root(4, "A.B")},
         {},
         {"A", "A.B (2)", "B", "A.B"},
         {}},
        {"a sub-path under a sub-path that comes later",
         {root(1, "A"), subPath(2, "X", 3), subPath(3, "Y", 1), root(4, "X")},
         {},
         {"A", "Y.X", "Y", "X"},
         {}},
        {"reserved name on a monitor root and elsewhere",
         {root(1, "CR", "5.1"), root(2, "CR"), subPath(3, "Mon", 1), subPath(4, "CR", 2),
          root(5, "CR stereo")},
         {TextKey("CR")},
         {"CR", "CR stereo 2", "Mon", "CR stereo 2.CR", "CR stereo"},
         {}},
        {"reserved name on a root that is its own monitor",
         {root(1, "CR"), root(2, "CR", "5.1")},
         {TextKey("CR")},
         {"CR", "CR 5.1"},
         {}},
        {"reserved name on a root without monitor",
         {root(1, "CR"), subPath(2, "CR", 1)},
         {TextKey("CR")},
         {"CR stereo", "CR stereo.CR"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session = sessionOf(c.buses);
        for (QVXBus& bus : session.buses) {
            // The monitor of the first two rows of the reserved cases.
            if (c.reserved.size() == 1 && bus.name == "Mon")
                bus.isDefaultMonitor = true;
        }
        if (std::string(c.name) == "reserved name on a root that is its own monitor")
            session.buses[0].isDefaultMonitor = true;
        const Prepared prepared = prepare(session, c.reserved);
        EXPECT_EQ(busNames(prepared.session), c.expected);
        std::vector<std::string> subjects;
        for (const QVXConversionNotice& notice : prepared.aliases)
            subjects.push_back(notice.subject.value_or(""));
        EXPECT_EQ(subjects, c.aliasSubjects);
        EXPECT_TRUE(prepared.unconnected.empty());
        // The caller's session keeps its source names.
        for (std::size_t i = 0; i < session.buses.size(); ++i)
            EXPECT_EQ(session.buses[i].name, c.buses[i].name);
    }
}

TEST(DestinationRouting, AliasNoticeText) {
    const Prepared prepared = prepare(sessionOf({root(1, "Main"), root(2, "Main", "5.1", true)}));
    ASSERT_EQ(prepared.aliases.size(), 1u);
    const QVXConversionNotice& notice = prepared.aliases[0];
    EXPECT_EQ(notice.message,
              "'Main' (output) is named 'Main (5.1)' in the destination session because a bus "
              "and an output share that name. Their routes remain separate; the source name is "
              "unchanged.");
    EXPECT_EQ(notice.problem, "routing.rootRoleAlias");
    EXPECT_EQ(notice.explanation,
              "Same-named buses and outputs receive distinct destination names; their routes "
              "remain separate.");
    EXPECT_EQ(notice.subject, "Main \u2192 Main (5.1)");
    EXPECT_FALSE(notice.affectedCount);
    EXPECT_FALSE(notice.userMessage);
    EXPECT_FALSE(notice.insertOccurrence);

    // Without the alias listener the names are the same and nothing is told.
    const QVXSession quiet =
        prepareDestinationRouting(sessionOf({root(1, "Main"), root(2, "Main", "5.1", true)}), {},
                                  {}, UserMessageTarget::proTools, {});
    EXPECT_EQ(busNames(quiet), (std::vector<std::string>{"Main", "Main (5.1)"}));
}

TEST(DestinationRouting, TrackReferencesTakeDestinationNames) {
    QVXTrack track("T1", "Vox");
    track.kind = QVXTrackKind(QVXTrackKind::Case::aux);
    track.input = "Main";
    track.inputBusId = 2;
    track.output = "Main";
    track.outputBusId = 1;
    track.extraOutputs = {"Main", "L"};
    track.extraOutputBusIds = {2, 3};
    QVXOutputEdge edge("L");
    edge.busId = 4;
    track.outputEdges = {edge};
    QVXSend send("Main");
    send.destinationBusId = 2;
    send.slot = 0;
    track.sends = {send};
    const QVXSession session = sessionOf(
        {root(1, "Main"), root(2, "Main", "5.1", true), subPath(3, "L", 1), subPath(4, "L", 2)},
        {track});

    const Prepared prepared = prepare(session);
    const QVXTrack& out = prepared.session.tracks[0];
    EXPECT_EQ(out.input, "Main (5.1)");
    EXPECT_EQ(out.output, "Main");
    EXPECT_EQ(out.extraOutputs, (std::vector<std::string>{"Main (5.1)", "Main.L"}));
    EXPECT_EQ(out.extraOutputBusIds, (std::vector<std::optional<std::int64_t>>{2, 3}));
    EXPECT_EQ(out.outputEdges[0].bus, "Main (5.1).L");
    EXPECT_EQ(out.sends[0].bus, "Main (5.1)");
    EXPECT_TRUE(prepared.unconnected.empty());
    // The caller's track is unchanged.
    EXPECT_EQ(session.tracks[0].input, "Main");
    EXPECT_EQ(session.tracks[0].outputEdges[0].bus, "L");
}

TEST(DestinationRouting, UnconnectedAssignments) {
    QVXTrack track("T7", "Vox");
    track.extraOutputs = {"A", "B"};
    track.output = "Main";

    const Prepared prepared =
        prepare(sessionOf({root(1, "Main")}, {track}), {}, UserMessageTarget::cubase);
    const QVXTrack& out = prepared.session.tracks[0];
    EXPECT_EQ(out.extraOutputs, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(out.extraOutputBusIds,
              (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt}));
    // A main output without an id is cleared without a notice.
    EXPECT_FALSE(out.output);
    ASSERT_EQ(prepared.unconnected.size(), 2u);

    const QVXConversionNotice& first = prepared.unconnected[0];
    EXPECT_EQ(first.message,
              "Track 'Vox': Additional output 1 was not connected \u2014 the source "
              "assignment could not be determined.");
    EXPECT_EQ(first.problem, "routing.notConnected");
    EXPECT_EQ(first.explanation, "The source destination has no proven endpoint identity.");
    EXPECT_EQ(first.subject, "Vox: Additional output 1");
    EXPECT_FALSE(first.affectedCount);
    EXPECT_FALSE(first.insertOccurrence);
    ASSERT_TRUE(first.userMessage);
    const UserMessage& message = *first.userMessage;
    EXPECT_EQ(message.key, UserMessageKey::routing_notConnected);
    EXPECT_EQ(message.subject, "Additional output 1");
    EXPECT_EQ(message.location, "Vox");
    EXPECT_EQ(message.count, 1);
    EXPECT_EQ(message.target, UserMessageTarget::cubase);
    EXPECT_FALSE(message.sourceTarget);
    EXPECT_EQ(message.sourceOrder, 0);
    EXPECT_EQ(message.values,
              (std::map<std::string, std::string>{{"sourceOwnerID", "T7"},
                                                  {"sourceField", "extraOutputBusIds"},
                                                  {"sourceOrdinal", "0"}}));
    EXPECT_EQ(prepared.unconnected[1].subject, "Vox: Additional output 2");
    EXPECT_EQ(*prepared.unconnected[1].userMessage->value("sourceOrdinal"), "1");
}

TEST(DestinationRouting, UnconnectedNoticesInOrder) {
    QVXTrack aux("A1", "FX");
    aux.kind = QVXTrackKind(QVXTrackKind::Case::aux);
    aux.input = "In 1";
    aux.extraOutputs = {"X"};
    aux.extraOutputBusIds = {std::nullopt};
    aux.outputEdges = {QVXOutputEdge("Main"), QVXOutputEdge("Gone")};
    aux.outputEdges[0].busId = 1;
    QVXSend slotted("Verb");
    slotted.slot = 2;
    QVXSend unslotted("Verb");
    QVXSend sidechain("");
    sidechain.destinationPluginInput = QVXPluginInputEndpoint{};
    aux.sends = {slotted, unslotted, sidechain};
    // An audio track with an input but no id is not reported; its input stays.
    QVXTrack audio("A2", "Dx");
    audio.input = "In 2";

    const Prepared prepared = prepare(sessionOf({root(1, "Main")}, {aux, audio}));
    std::vector<std::string> subjects;
    std::vector<std::string> fields;
    for (const QVXConversionNotice& notice : prepared.unconnected) {
        subjects.push_back(*notice.subject);
        fields.push_back(*notice.userMessage->value("sourceField") + "#" +
                         *notice.userMessage->value("sourceOrdinal"));
    }
    EXPECT_EQ(subjects,
              (std::vector<std::string>{"FX: Input", "FX: Additional output 1",
                                        "FX: Output connection 2", "FX: Send 3", "FX: Send 2"}));
    EXPECT_EQ(fields, (std::vector<std::string>{"inputBusId#0", "extraOutputBusIds#0",
                                                "outputEdges.busId#1", "sends.destinationBusId#0",
                                                "sends.destinationBusId#1"}));
    const QVXTrack& out = prepared.session.tracks[0];
    EXPECT_EQ(out.input, "In 1");
    EXPECT_EQ(out.outputEdges[1].bus, "Gone");
    // The send to a plug-in input is neither verified nor reported.
    EXPECT_EQ(out.sends[2], sidechain);
    EXPECT_EQ(prepared.session.tracks[1].input, "In 2");

    // Without the unconnected listener nothing is told and the result is the same.
    const QVXSession quiet = prepareDestinationRouting(sessionOf({root(1, "Main")}, {aux, audio}),
                                                       {}, {}, UserMessageTarget::reaper, {});
    EXPECT_EQ(quiet.tracks[0].outputEdges[1].bus, "Gone");
}

TEST(DestinationRouting, IdentityConflictsFailAtTheField) {
    const std::string reason = "routing.busIdentityConflict: endpoint ID and display name disagree";
    struct Case {
        const char* name;
        void (*change)(QVXTrack&);
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"input names no bus", [](QVXTrack& t) { t.inputBusId = 9; },
         "$.session.tracks[1].inputBusId", reason},
        {"input names another bus", [](QVXTrack& t) { t.inputBusId = 2; },
         "$.session.tracks[1].inputBusId", reason},
        {"input id without input name",
         [](QVXTrack& t) {
             t.inputBusId = 1;
             t.input.reset();
         },
         "$.session.tracks[1].inputBusId", reason},
        {"main output names another bus",
         [](QVXTrack& t) {
             t.output = "Main";
             t.outputBusId = 2;
         },
         "$.session.tracks[1].outputBusId", reason},
        {"additional output names another bus",
         [](QVXTrack& t) {
             t.extraOutputs = {"Main", "Main"};
             t.extraOutputBusIds = {1, 2};
         },
         "$.session.tracks[1].extraOutputBusIds[1]", reason},
        {"additional outputs without one slot each",
         [](QVXTrack& t) {
             t.extraOutputs = {"Main", "Main"};
             t.extraOutputBusIds = {1};
         },
         "$.session.tracks[1].extraOutputBusIds",
         "requires one identity slot per additional output"},
        {"output connection names no bus",
         [](QVXTrack& t) {
             t.outputEdges = {QVXOutputEdge("Main"), QVXOutputEdge("Main")};
             t.outputEdges[0].busId = 1;
             t.outputEdges[1].busId = 5;
         },
         "$.session.tracks[1].outputEdges[1].busId", reason},
        {"send names another bus",
         [](QVXTrack& t) {
             t.sends = {QVXSend("Sub")};
             t.sends[0].destinationBusId = 1;
         },
         "$.session.tracks[1].sends[0].destinationBusId", reason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack first("T0", "Clean");
        QVXTrack track("T1", "Vox");
        track.input = "Main";
        c.change(track);
        const QVXSession session = sessionOf({root(1, "Main"), root(2, "Sub")}, {first, track});
        expectInvalidValue([&] { prepare(session); }, c.path, c.reason);
    }
}

TEST(DestinationRouting, BusGraphFailuresPassThrough) {
    const QVXSession duplicate = sessionOf({root(1, "A"), root(1, "B")});
    expectInvalidValue([&] { prepare(duplicate); }, "$.session.buses[1].id",
                       "requires one unique positive endpoint ID");
}

TEST(DestinationRouting, EmptySessionComesBackUnchanged) {
    const Prepared prepared = prepare(QVXSession{});
    EXPECT_TRUE(prepared.session.buses.empty());
    EXPECT_TRUE(prepared.session.tracks.empty());
    EXPECT_TRUE(prepared.aliases.empty());
    EXPECT_TRUE(prepared.unconnected.empty());
}

TEST(DestinationRouting, ManySameNamedRootsNumberInOrder) {
    std::vector<QVXBus> buses;
    std::vector<std::string> expected;
    for (std::int64_t id = 1; id <= 2000; ++id) {
        buses.push_back(root(id, "Bus"));
        expected.push_back(id == 1   ? "Bus"
                           : id == 2 ? "Bus (stereo)"
                                     : "Bus (stereo) (" + std::to_string(id - 1) + ")");
    }
    EXPECT_EQ(busNames(prepare(sessionOf(buses)).session), expected);
}

// Random bus forests over a few clashing names: destination names are pairwise distinct, and
// a renamed bus never takes a name some other source bus carries.
TEST(DestinationRouting, GeneratedBusSetsKeepNamesApart) {
    const std::vector<std::string> names = {
        "A",         "B",         "CR",         "A (stereo)", "A stereo", "A.B", "A (stereo) (2)",
        "CR stereo", "Caf\u00e9", "Cafe\u0301", "B (5.1)",    "A.B (2)"};
    const std::vector<std::string> formats = {"stereo", "5.1"};
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int count = 1 + static_cast<int>(random() % 14);
        std::vector<QVXBus> buses;
        for (int i = 0; i < count; ++i) {
            const std::string& name = names[random() % names.size()];
            const std::int64_t id = i + 1;
            if (i > 0 && random() % 2 == 0) {
                buses.push_back(subPath(id, name, 1 + static_cast<std::int64_t>(random() % i)));
            } else {
                buses.push_back(
                    root(id, name, formats[random() % formats.size()], random() % 3 == 0));
            }
            buses.back().isDefaultMonitor = random() % 5 == 0;
        }
        std::shuffle(buses.begin(), buses.end(), random);
        std::set<TextKey> reserved;
        if (random() % 2 == 0)
            reserved.insert(TextKey("CR"));

        const QVXSession session = sessionOf(buses);
        const QVXSession prepared = prepare(session, reserved).session;
        ASSERT_EQ(prepared.buses.size(), buses.size());
        std::set<TextKey> seen;
        for (std::size_t i = 0; i < buses.size(); ++i) {
            const std::string& destination = prepared.buses[i].name;
            EXPECT_TRUE(seen.insert(TextKey(destination)).second) << destination;
            if (TextKey(destination) == TextKey(buses[i].name))
                continue;
            for (std::size_t j = 0; j < buses.size(); ++j) {
                if (j != i) {
                    EXPECT_NE(TextKey(destination), TextKey(buses[j].name)) << destination;
                }
            }
        }
    }
}

}  // namespace
}  // namespace mavrelund
