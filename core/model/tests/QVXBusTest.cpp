#include "core/model/QVXBus.hpp"

#include "core/model/QVXError.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXBus bus(std::optional<std::int64_t> id, std::string format, std::int64_t channels,
           std::optional<std::int64_t> parent = std::nullopt,
           std::optional<std::vector<std::int64_t>> parentChannels = std::nullopt) {
    QVXBus result;
    result.name = "Bus";
    result.format = std::move(format);
    result.id = id;
    result.channels = channels;
    result.parentBusId = parent;
    result.parentChannels = std::move(parentChannels);
    return result;
}

struct Failure {
    std::string path;
    std::string reason;
};

std::optional<Failure> failureOf(const std::vector<QVXProjectMasterClaim>& tracks,
                                 const std::vector<QVXBus>& buses) {
    try {
        validateBuses(tracks, buses);
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        EXPECT_EQ(std::string(error.what()),
                  "Invalid .qvx value at " + error.path() + ": " + error.reason());
        return Failure{error.path(), error.reason()};
    }
    return std::nullopt;
}

constexpr const char* kMaster =
    "requires one project-wide routing mixer; captions do not establish its role";
constexpr const char* kIdentity = "requires one unique positive endpoint ID";
constexpr const char* kParent = "missing or ambiguous bus endpoint identity";
constexpr const char* kCycle = "bus parent graph contains a cycle";
constexpr const char* kRootMap = "a root cannot have a parent-channel map";
constexpr const char* kMembership =
    "requires complete unique ordered membership within the parent pool";

TEST(QVXBus, GraphValidationReportsTheFirstProblemInPhaseOrder) {
    const QVXProjectMasterClaim plain{false, false};
    const QVXProjectMasterClaim folderMaster{true, true};
    const QVXProjectMasterClaim masterKindMaster{true, false};
    const QVXBus surround = bus(1, "5.1", 6);

    struct Case {
        const char* name;
        std::vector<QVXProjectMasterClaim> tracks;
        std::vector<QVXBus> buses;
        std::optional<std::string> path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"nothing at all passes", {}, {}, std::nullopt, ""},
        {"one routing-folder master passes", {plain, folderMaster, plain}, {}, std::nullopt, ""},
        {"second routing-folder master fails at its own index",
         {folderMaster, plain, folderMaster},
         {},
         "$.session.tracks[2].isProjectMaster",
         kMaster},
        {"master of another kind fails",
         {plain, masterKindMaster},
         {},
         "$.session.tracks[1].isProjectMaster",
         kMaster},
        {"master rule comes before bus identities",
         {masterKindMaster},
         {bus(0, "stereo", 2)},
         "$.session.tracks[0].isProjectMaster",
         kMaster},
        {"absent id",
         {},
         {surround, bus(std::nullopt, "stereo", 2)},
         "$.session.buses[1].id",
         kIdentity},
        {"zero id", {}, {bus(0, "stereo", 2)}, "$.session.buses[0].id", kIdentity},
        {"negative id", {}, {bus(-3, "stereo", 2)}, "$.session.buses[0].id", kIdentity},
        {"repeated id fails at the second bus before its parent is checked",
         {},
         {bus(1, "stereo", 2), bus(1, "stereo", 2, 99, std::vector<std::int64_t>{0, 1})},
         "$.session.buses[1].id",
         kIdentity},
        {"parent naming no bus",
         {},
         {surround, bus(2, "stereo", 2, 5, std::vector<std::int64_t>{0, 1})},
         "$.session.buses[1].parentBusId",
         kParent},
        {"two-bus cycle is reported at the last bus of the walk",
         {},
         {bus(1, "stereo", 2, 2, std::vector<std::int64_t>{0, 1}),
          bus(2, "stereo", 2, 1, std::vector<std::int64_t>{0, 1})},
         "$.session.buses[1].parentBusId",
         kCycle},
        {"bus that is its own parent",
         {},
         {surround, bus(2, "stereo", 2, 2, std::vector<std::int64_t>{0, 1})},
         "$.session.buses[1].parentBusId",
         kCycle},
        {"cycle entered from a tail is reported where the walk closes",
         {},
         {bus(1, "mono", 1, 2, std::vector<std::int64_t>{0}),
          bus(2, "mono", 1, 3, std::vector<std::int64_t>{0}),
          bus(3, "mono", 1, 4, std::vector<std::int64_t>{0}),
          bus(4, "mono", 1, 2, std::vector<std::int64_t>{0})},
         "$.session.buses[3].parentBusId",
         kCycle},
        {"cycle comes before widths",
         {},
         {bus(1, "5.1", 2, 2, std::vector<std::int64_t>{0, 1}),
          bus(2, "stereo", 2, 1, std::vector<std::int64_t>{0, 1})},
         "$.session.buses[1].parentBusId",
         kCycle},
        {"deep chain into an already finished root passes",
         {},
         {bus(4, "mono", 1, 3, std::vector<std::int64_t>{0}), surround,
          bus(3, "stereo", 2, 2, std::vector<std::int64_t>{1, 0}),
          bus(2, "3.0", 3, 1, std::vector<std::int64_t>{0, 1, 2})},
         std::nullopt,
         ""},
        {"width differing from the format table",
         {},
         {bus(7, "5.1", 2)},
         "$.session.buses[0].channels",
         "endpoint 7 layout 5.1 requires declared width 6, got 2"},
        {"unknown format passes whatever its width",
         {},
         {bus(1, "Quad", 4), bus(2, "", -5)},
         std::nullopt,
         ""},
        {"root with an empty channel map",
         {},
         {bus(1, "stereo", 2, std::nullopt, std::vector<std::int64_t>{})},
         "$.session.buses[0].parentChannels",
         kRootMap},
        {"child map in any order inside the parent passes",
         {},
         {surround, bus(2, "stereo", 2, 1, std::vector<std::int64_t>{5, 0})},
         std::nullopt,
         ""},
        {"child map repeating a channel",
         {},
         {surround, bus(2, "stereo", 2, 1, std::vector<std::int64_t>{0, 0})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child map past the parent's last channel",
         {},
         {surround, bus(2, "stereo", 2, 1, std::vector<std::int64_t>{0, 6})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child map with a negative channel",
         {},
         {surround, bus(2, "stereo", 2, 1, std::vector<std::int64_t>{-1, 0})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child without a map",
         {},
         {surround, bus(2, "stereo", 2, 1)},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child with an empty map and no channels",
         {},
         {surround, bus(2, "Custom", 0, 1, std::vector<std::int64_t>{})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child map shorter than the child",
         {},
         {surround, bus(2, "stereo", 2, 1, std::vector<std::int64_t>{0})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child of a parent declaring no channels",
         {},
         {bus(1, "Custom", 0), bus(2, "mono", 1, 1, std::vector<std::int64_t>{0})},
         "$.session.buses[1].parentChannels",
         kMembership},
        {"child declared before its parent passes",
         {},
         {bus(2, "stereo", 2, 1, std::vector<std::int64_t>{1, 2}), surround},
         std::nullopt,
         ""},
        {"width of an earlier bus is reported before the map of a later one",
         {},
         {surround, bus(2, "stereo", 3, 1, std::vector<std::int64_t>{0, 0, 0}),
          bus(3, "stereo", 2, 1, std::vector<std::int64_t>{9, 9})},
         "$.session.buses[1].channels",
         "endpoint 2 layout stereo requires declared width 2, got 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QVXBus> before = c.buses;
        const auto failure = failureOf(c.tracks, c.buses);
        ASSERT_EQ(failure.has_value(), c.path.has_value());
        if (failure) {
            EXPECT_EQ(failure->path, *c.path);
            EXPECT_EQ(failure->reason, c.reason);
        }
        EXPECT_EQ(c.buses, before);
    }
}

TEST(QVXBus, NormalizationFillsLowestFreeIdsAndWidths) {
    std::vector<QVXBus> buses = {bus(std::nullopt, "5.1", 0), bus(1, "stereo", 2),
                                 bus(std::nullopt, "Custom", 0), bus(3, "mono", 0),
                                 bus(std::nullopt, "7.1.4", 3)};
    normalizeBuses(buses, {});
    const std::vector<std::optional<std::int64_t>> ids = {2, 1, 4, 3, 5};
    const std::vector<std::int64_t> widths = {6, 2, 0, 1, 3};
    ASSERT_EQ(buses.size(), ids.size());
    for (std::size_t i = 0; i < buses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buses[i].id, ids[i]);
        EXPECT_EQ(buses[i].channels, widths[i]);
    }
}

TEST(QVXBus, NormalizationMarksChildBusesRoutedOnlyByReferenceOrMonitor) {
    struct Case {
        const char* name;
        bool isChild;
        bool wasRouted;
        bool isDefaultMonitor;
        bool referenced;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"unreferenced child is cleared", true, false, false, false, false},
        {"routed child stays routed", true, true, false, false, true},
        {"monitor child becomes routed", true, false, true, false, true},
        {"referenced child becomes routed", true, false, false, true, true},
        {"referenced root keeps false", false, false, false, true, false},
        {"routed root keeps true", false, true, false, false, true},
        {"monitor root keeps false", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXBus target = c.isChild ? bus(std::nullopt, "mono", 1, 10, std::vector<std::int64_t>{0})
                                  : bus(std::nullopt, "mono", 1);
        target.isRouted = c.wasRouted;
        target.isDefaultMonitor = c.isDefaultMonitor;
        std::vector<QVXBus> buses = {bus(10, "stereo", 2), target};
        // The id the bus is given during normalisation is the one references must match.
        const std::set<std::int64_t> referenced =
            c.referenced ? std::set<std::int64_t>{1} : std::set<std::int64_t>{10};
        normalizeBuses(buses, referenced);
        ASSERT_EQ(buses[1].id, 1);
        EXPECT_EQ(buses[1].isRouted, c.expected);
        EXPECT_FALSE(buses[0].isRouted);
    }
}

TEST(QVXBus, ReferencedBusIDsKeepTrackOrderAndSkipAbsentEntries) {
    const std::vector<std::optional<std::int64_t>> extras = {4, std::nullopt, 5};
    const std::vector<std::optional<std::int64_t>> edges = {std::nullopt, 6};
    const std::vector<std::optional<std::int64_t>> sends = {7, 2, std::nullopt};
    EXPECT_EQ(referencedBusIDs(3, 2, extras, edges, sends),
              (std::vector<std::int64_t>{3, 2, 4, 5, 6, 7, 2}));
    EXPECT_EQ(referencedBusIDs(std::nullopt, 9, {}, {}, {}), (std::vector<std::int64_t>{9}));
}

TEST(QVXBus, SubtreeFollowsChildrenBreadthFirst) {
    const std::vector<QVXBus> buses = {
        bus(1, "7.1", 8),
        bus(2, "5.1", 6, 1, std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}),
        bus(3, "stereo", 2, 2, std::vector<std::int64_t>{0, 1}),
        bus(std::nullopt, "mono", 1, 2, std::vector<std::int64_t>{2}),
        bus(4, "mono", 1, 1, std::vector<std::int64_t>{7}),
        bus(5, "mono", 1, 3, std::vector<std::int64_t>{0}),
        bus(6, "stereo", 2),
        bus(7, "mono", 1, 99, std::vector<std::int64_t>{0}),
        // A loop must not keep the walk going.
        bus(8, "mono", 1, 9, std::vector<std::int64_t>{0}),
        bus(9, "mono", 1, 8, std::vector<std::int64_t>{0}),
    };
    struct Case {
        std::int64_t id;
        std::set<std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {1, {1, 2, 3, 4, 5}}, {2, {2, 3, 5}}, {5, {5}}, {6, {6}}, {99, {}}, {42, {}},
        {8, {8, 9}},          {9, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(busSubtreeIDs(buses, c.id), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
