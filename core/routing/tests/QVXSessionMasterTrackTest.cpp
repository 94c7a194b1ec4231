#include "core/model/QVXSession.hpp"
#include "core/routing/QVXSessionMasterTrack.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Index = std::optional<std::int64_t>;

QVXBus bus(std::optional<std::int64_t> id, std::optional<std::int64_t> parent = std::nullopt,
           bool physical = false, bool monitor = false) {
    QVXBus result;
    result.name = "Bus";
    result.format = "stereo";
    result.channels = 2;
    result.id = id;
    result.parentBusId = parent;
    result.isPhysicalOutput = physical;
    result.isDefaultMonitor = monitor;
    return result;
}

QVXBus output(std::int64_t id, bool monitor = false) {
    return bus(id, std::nullopt, true, monitor);
}

QVXTrack track(std::string id, QVXTrackKind::Case kind, std::optional<std::int64_t> outputBus) {
    QVXTrack result(id, id);
    result.kind = kind;
    result.outputBusId = outputBus;
    return result;
}

QVXInsert insert(std::string name) {
    QVXInsert result;
    result.name = std::move(name);
    return result;
}

using K = QVXTrackKind::Case;

TEST(QVXSessionMasterTrack, TopPhysicalOutputBusID) {
    struct Case {
        const char* name;
        std::vector<QVXBus> buses;
        std::optional<std::int64_t> busID;
        Index expected;
    };
    const std::vector<Case> cases = {
        {"absent id", {output(1)}, std::nullopt, std::nullopt},
        {"the output itself", {output(1)}, 1, 1},
        {"child chain to the top", {output(1), bus(2, 1), bus(3, 2)}, 3, 1},
        {"top is not physical", {bus(1), bus(2, 1)}, 2, std::nullopt},
        {"unknown id", {output(1)}, 9, std::nullopt},
        {"no buses", {}, 1, std::nullopt},
        {"loop", {bus(1, 2, true), bus(2, 1, true)}, 1, std::nullopt},
        {"self loop", {bus(1, 1, true)}, 1, std::nullopt},
        {"chain through a shared id",
         {output(1), bus(2, 1), bus(2, 1), bus(3, 2)},
         3,
         std::nullopt},
        {"start at a shared id", {output(1), output(1)}, 1, std::nullopt},
        {"missing parent", {bus(3, 7)}, 3, std::nullopt},
        {"physical child under a non-physical root", {bus(1), bus(2, 1, true)}, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.buses = c.buses;
        EXPECT_EQ(topPhysicalOutputBusID(session, c.busID), c.expected);
    }
}

TEST(QVXSessionMasterTrack, RoutedMasterTrackIndex) {
    struct Case {
        const char* name;
        bool hasRoutingData;
        std::vector<QVXBus> buses;
        std::vector<QVXTrack> tracks;
        Index expected;
    };
    const std::vector<Case> cases = {
        {"master feeding the monitor",
         true,
         {output(1, true), output(2)},
         {track("a", K::audio, 2), track("m", K::master, 1)},
         1},
        {"no routing data", false, {output(1, true)}, {track("m", K::master, 1)}, std::nullopt},
        {"master through a child bus",
         true,
         {output(1, true), bus(5, 1)},
         {track("m", K::master, 5)},
         0},
        {"two reached monitors",
         true,
         {output(1, true), output(2, true)},
         {track("m", K::master, 1), track("x", K::audio, 2)},
         std::nullopt},
        {"no monitor, single top output",
         true,
         {output(1)},
         {track("a", K::audio, std::nullopt), track("m", K::master, 1)},
         1},
        {"unreached monitor among two outputs",
         true,
         {output(1, true), output(2)},
         {track("m", K::master, 2)},
         std::nullopt},
        {"only top output without an id",
         true,
         {bus(std::nullopt, std::nullopt, true)},
         {track("m", K::master, std::nullopt)},
         std::nullopt},
        {"two master tracks on the master bus",
         true,
         {output(1, true)},
         {track("m1", K::master, 1), track("m2", K::master, 1)},
         std::nullopt},
        {"master-kind track elsewhere does not count",
         true,
         {output(1, true), output(2)},
         {track("m1", K::master, 2), track("m2", K::master, 1)},
         1},
        {"an audio track on the master bus is no master",
         true,
         {output(1, true)},
         {track("a", K::audio, 1)},
         std::nullopt},
        {"child outputs are not top outputs",
         true,
         {output(1), bus(2, 1, true)},
         {track("m", K::master, 2)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.hasRoutingData = c.hasRoutingData;
        session.buses = c.buses;
        session.tracks = c.tracks;
        EXPECT_EQ(routedMasterTrackIndex(session), c.expected);
    }
}

TEST(QVXSessionMasterTrack, RoutedMasterOverACallersTrackList) {
    QVXSession session;
    session.hasRoutingData = true;
    session.buses = {output(1, true), output(2, true)};
    session.tracks = {track("m", K::master, 1), track("x", K::audio, 2)};
    EXPECT_EQ(routedMasterTrackIndex(session), std::nullopt);
    // Without the second track only one monitor is reached.
    const std::vector<QVXTrack> own = {track("a", K::audio, std::nullopt),
                                       track("m", K::master, 1)};
    EXPECT_EQ(routedMasterTrackIndex(session, own), 1);
}

TEST(QVXSessionMasterTrack, ProjectMasterTrackIndex) {
    struct Case {
        const char* name;
        bool hasRoutingData;
        std::vector<bool> flags;
        Index expected;
    };
    // Tracks: 0 audio, 1 master on the monitor, 2 audio.
    const std::vector<Case> cases = {
        {"one flag wins over routing", true, {false, false, true}, 2},
        {"one flag without routing data", false, {true, false, false}, 0},
        {"no flag falls back to routing", true, {false, false, false}, 1},
        {"two flags fall back to routing", true, {true, false, true}, 1},
        {"two flags and no routing data", false, {true, true, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.hasRoutingData = c.hasRoutingData;
        session.buses = {output(1, true)};
        session.tracks = {track("a", K::audio, 1), track("m", K::master, 1),
                          track("b", K::audio, 1)};
        for (std::size_t i = 0; i < c.flags.size(); ++i)
            session.tracks[i].isProjectMaster = c.flags[i];
        EXPECT_EQ(projectMasterTrackIndex(session), c.expected);
    }
}

QVXSession hoistSession() {
    QVXSession session;
    session.hasRoutingData = true;
    session.buses = {output(1, true)};
    session.tracks = {track("a", K::audio, 1), track("m", K::master, 1)};
    session.tracks[1].inserts = {insert("EQ"), insert("Limiter")};
    return session;
}

TEST(QVXSessionMasterTrack, HoistMasterTrackInserts) {
    struct Case {
        const char* name;
        void (*change)(QVXSession&);
        std::int64_t askedIndex;
        bool canHoist;
        bool hoisted;
    };
    const std::vector<Case> cases = {
        {"plain master", [](QVXSession&) {}, 1, true, true},
        {"index that is not the master", [](QVXSession&) {}, 0, false, true},
        {"index far outside the tracks", [](QVXSession&) {}, 99, false, true},
        {"master inserts already in use",
         [](QVXSession& s) { s.masterInserts = {insert("Existing")}; }, 1, false, false},
        {"side-chain into the master's plug-in",
         [](QVXSession& s) {
             QVXSend send;
             send.destinationPluginInput = QVXPluginInputEndpoint{"m", "inst", 0, 1};
             s.tracks[0].sends = {send};
         },
         1, false, false},
        {"side-chain named by an equivalent id",
         [](QVXSession& s) {
             s.tracks[1].id = "Caf\xC3\xA9";
             QVXSend send;
             send.destinationPluginInput = QVXPluginInputEndpoint{"Cafe\xCC\x81", "i", 0, 1};
             s.tracks[0].sends = {send};
         },
         1, false, false},
        {"send into another track's plug-in",
         [](QVXSession& s) {
             QVXSend send;
             send.destinationPluginInput = QVXPluginInputEndpoint{"a", "inst", 0, 1};
             s.tracks[1].sends = {send};
         },
         1, true, true},
        {"flagged master without routing is not hoisted",
         [](QVXSession& s) {
             s.hasRoutingData = false;
             s.tracks[1].isProjectMaster = true;
         },
         1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session = hoistSession();
        c.change(session);
        EXPECT_EQ(canHoistMasterTrackInserts(session, c.askedIndex), c.canHoist);
        const std::vector<QVXInsert> masterBefore = session.masterInserts;
        const std::vector<QVXInsert> trackBefore = session.tracks[1].inserts;
        hoistMasterTrackInserts(session);
        if (c.hoisted) {
            EXPECT_EQ(session.masterInserts, trackBefore);
            EXPECT_TRUE(session.tracks[1].inserts.empty());
        } else {
            EXPECT_EQ(session.masterInserts, masterBefore);
            EXPECT_EQ(session.tracks[1].inserts, trackBefore);
        }
    }
}

TEST(QVXSessionMasterTrack, HoistingTwiceMovesOnce) {
    QVXSession session = hoistSession();
    hoistMasterTrackInserts(session);
    const std::vector<QVXInsert> hoisted = session.masterInserts;
    ASSERT_EQ(hoisted.size(), 2u);
    // The master track now has no inserts, so it may "hoist" again, but nothing moves.
    EXPECT_TRUE(canHoistMasterTrackInserts(session, 1));
    hoistMasterTrackInserts(session);
    EXPECT_EQ(session.masterInserts, hoisted);
    EXPECT_TRUE(session.tracks[1].inserts.empty());
}

}  // namespace
}  // namespace mavrelund
