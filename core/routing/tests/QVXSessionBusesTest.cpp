#include "core/routing/QVXSessionBuses.hpp"

#include "core/model/tests/QVXErrorExpectations.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXSessionBuses, BusEntriesReadTheTracks) {
    QVXSession session;
    QVXBus parent;
    parent.name = "Main";
    parent.format = "stereo";
    parent.id = 1;
    parent.channels = 2;
    QVXBus child;
    child.name = "Left";
    child.format = "mono";
    child.parentBusId = 1;
    child.parentChannels = std::vector<std::int64_t>{0};
    session.buses = {parent, child};
    QVXTrack track("T1", "Vox");
    QVXSend send("Left");
    send.destinationBusId = 2;
    track.sends = {send};
    session.tracks = {track};

    normalizeBuses(session);
    ASSERT_EQ(session.buses[1].id, 2);
    EXPECT_EQ(session.buses[1].channels, 1);
    // Routed because the track's send refers to it.
    EXPECT_TRUE(session.buses[1].isRouted);
    EXPECT_NO_THROW(validateBuses(session));
    EXPECT_EQ(busSubtreeIDs(session, 1), (std::set<std::int64_t>{1, 2}));

    // The project master claim is read from the track's kind.
    session.tracks[0].isProjectMaster = true;
    expectInvalidValue(
        [&] { validateBuses(session); }, "$.session.tracks[0].isProjectMaster",
        "requires one project-wide routing mixer; captions do not establish its role");
    session.tracks[0].kind = QVXTrackKind(QVXTrackKind::Case::routingFolder);
    EXPECT_EQ(withValidatedBuses(session).tracks.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
