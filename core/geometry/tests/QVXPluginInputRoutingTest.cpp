#include "core/geometry/QVXPluginInputRouting.hpp"

#include "core/model/QVXPluginInputRoutingError.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {
namespace {

using Reason = QVXSteinbergUnresolvedInsertOwner::Reason;

QVXInsert insertAt(std::int64_t slot, std::optional<std::string> instance, std::string name) {
    QVXInsert insert(slot);
    insert.sourceInstanceID = std::move(instance);
    insert.name = std::move(name);
    return insert;
}

QVXTrack trackWithInserts(std::string id, std::vector<QVXInsert> inserts) {
    QVXTrack track(id, "Track " + id);
    track.inserts = std::move(inserts);
    return track;
}

QVXSend pluginSend(std::optional<std::int64_t> slot, std::string owner) {
    QVXSend send;
    send.slot = slot;
    send.destinationPluginInput = QVXPluginInputEndpoint{std::move(owner), "comp", 0, 1};
    return send;
}

std::optional<std::string> resolvedName(const QVXPluginInputOwners& owners,
                                        QVXPluginInputEndpoint endpoint) {
    const auto insert = owners.insert(endpoint);
    if (!insert)
        return std::nullopt;
    return insert->name;
}

TEST(QVXPluginInputRoutingTest, OwnersResolveEveryInputToItsInsert) {
    const QVXPluginInputOwners owners({
        trackWithInserts("bus", {insertAt(0, "comp", "Compressor"), insertAt(1, "gate", "Gate"),
                                 insertAt(2, "twin", "Twin A"), insertAt(2, "twin", "Twin B"),
                                 insertAt(-1, "neg", "Negative"), insertAt(3, "", "Empty"),
                                 insertAt(4, std::nullopt, "Absent")}),
        trackWithInserts("dup", {insertAt(0, "x", "Dup 1")}),
        trackWithInserts("dup", {insertAt(0, "y", "Dup 2")}),
        trackWithInserts("", {insertAt(0, "z", "No id")}),
        trackWithInserts("caf\xC3\xA9", {insertAt(0, "e", "Composed")}),
    });
    struct Case {
        const char* name;
        QVXPluginInputEndpoint endpoint;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"main input", {"bus", "comp", 0, 0}, "Compressor"},
        {"side-chain input", {"bus", "comp", 0, 1}, "Compressor"},
        {"negative input", {"bus", "comp", 0, -1}, std::nullopt},
        {"wrong slot", {"bus", "comp", 1, 0}, std::nullopt},
        {"second insert", {"bus", "gate", 1, 3}, "Gate"},
        {"ambiguous", {"bus", "twin", 2, 0}, std::nullopt},
        {"negative slot", {"bus", "neg", -1, 0}, std::nullopt},
        {"empty instance", {"bus", "", 3, 0}, std::nullopt},
        {"duplicate track id", {"dup", "x", 0, 0}, std::nullopt},
        {"empty track id", {"", "z", 0, 0}, std::nullopt},
        {"unknown track", {"nowhere", "comp", 0, 0}, std::nullopt},
        {"canonically equivalent track id", {"cafe\xCC\x81", "e", 0, 0}, "Composed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolvedName(owners, c.endpoint), c.expected);
    }
    EXPECT_EQ(owners.ambiguous.size(), 1U);
    EXPECT_EQ(owners.tracks.size(), 5U);
}

TEST(QVXPluginInputRoutingTest, UnresolvedRacksAreDroppedWithTheirSends) {
    QVXSession session;
    session.sourceReadIssues.push_back(QVXSourceReadIssue(
        "Earlier", "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    QVXTrack broken = trackWithInserts("fx", {insertAt(0, "comp", "Compressor")});
    broken.steinbergUnresolvedInsertOwner =
        QVXSteinbergUnresolvedInsertOwner(Reason::malformedPosition, {});
    broken.steinbergInsertRack = QVXSteinbergInsertRack{};
    broken.sends = {pluginSend(std::nullopt, "fx")};
    QVXTrack sender("vox", "Vox");
    QVXSend busSend("Reverb");
    sender.sends = {pluginSend(4, "fx"), busSend, pluginSend(1, "other")};
    session.tracks = {sender, broken};

    const QVXSession repaired = dropUnresolvedInsertRacks(session);
    EXPECT_TRUE(repaired.tracks[1].inserts.empty());
    EXPECT_EQ(repaired.tracks[1].steinbergInsertRack, std::nullopt);
    EXPECT_EQ(repaired.tracks[1].steinbergUnresolvedInsertOwner, std::nullopt);
    EXPECT_TRUE(repaired.tracks[1].sends.empty());
    ASSERT_EQ(repaired.tracks[0].sends.size(), 2U);
    EXPECT_EQ(repaired.tracks[0].sends[0], busSend);
    EXPECT_EQ(repaired.tracks[0].sends[1].slot, 1);

    std::vector<std::vector<std::string>> issues;
    for (const QVXSourceReadIssue& issue : repaired.sourceReadIssues)
        issues.push_back({issue.section, issue.subject, issue.detail});
    const std::vector<std::vector<std::string>> expected = {
        {"Earlier", "", ""},
        {"Plug-in insert rack", "Track fx", "malformedPosition"},
        {"Plug-in input send", "Vox, send 5", "The destination insert rack could not be read."},
        {"Plug-in input send", "Track fx, send 1",
         "The destination insert rack could not be read."},
    };
    EXPECT_EQ(issues, expected);

    // Nothing to drop: the session comes back as it was.
    const QVXSession clean = dropUnresolvedInsertRacks(repaired);
    EXPECT_EQ(clean.tracks, repaired.tracks);
    EXPECT_EQ(clean.sourceReadIssues, repaired.sourceReadIssues);
}

QVXTrack folder(std::string id, std::vector<std::string> children) {
    QVXTrack track(id, id);
    track.childTrackIDs = std::move(children);
    return track;
}

TEST(QVXPluginInputRoutingTest, FolderMembershipRepairs) {
    struct Case {
        const char* name;
        std::vector<QVXTrack> tracks;
        std::vector<std::vector<std::string>> children;
        std::vector<std::pair<std::string, std::string>> issues;
    };
    const std::string cycle = "The membership would create a folder cycle.";
    const std::string missing = "The child track identity is missing or ambiguous.";
    const Case cases[] = {
        {"two-track cycle",
         {folder("A", {"B"}), folder("B", {"A"})},
         {{"B"}, {}},
         {{"B → A", cycle}}},
        {"self", {folder("A", {"A", "B"}), folder("B", {})}, {{"B"}, {}}, {{"A → A", cycle}}},
        {"missing and ambiguous",
         {folder("A", {"X", "D", "B"}), folder("B", {}), folder("D", {}), folder("D", {})},
         {{"B"}, {}, {}, {}},
         {{"A → X", missing}, {"A → D", missing}}},
        {"two parents keep one child",
         {folder("A", {"C"}), folder("B", {"C"}), folder("C", {})},
         {{"C"}, {"C"}, {}},
         {}},
        {"cycle found from a later root",
         {folder("A", {}), folder("B", {"C"}), folder("C", {"D"}), folder("D", {"B"})},
         {{}, {"C"}, {"D"}, {}},
         {{"D → B", cycle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tracks = c.tracks;
        const QVXSession repaired = repairFolderMembership(session);
        std::vector<std::vector<std::string>> children;
        for (const QVXTrack& track : repaired.tracks)
            children.push_back(track.childTrackIDs);
        EXPECT_EQ(children, c.children);
        std::vector<std::pair<std::string, std::string>> issues;
        for (const QVXSourceReadIssue& issue : repaired.sourceReadIssues) {
            EXPECT_EQ(issue.section, "Folder membership");
            issues.emplace_back(issue.subject, issue.detail);
        }
        EXPECT_EQ(issues, c.issues);
    }
}

TEST(QVXPluginInputRoutingTest, CheckRefusesWhatTheTargetCannotWrite) {
    QVXSession session;
    QVXTrack vox("vox", "Vox");
    vox.sends = {QVXSend("Bus"), pluginSend(std::nullopt, "fx")};
    session.tracks = {vox, trackWithInserts("fx", {})};
    for (const char* target : {"Reaper", "Pro Tools", "Cubase", "Nuendo"}) {
        SCOPED_TRACE(target);
        EXPECT_NO_THROW(checkPluginInputRouting(session, target));
    }
    try {
        checkPluginInputRouting(session, "reaper");
        FAIL() << "expected a refusal";
    } catch (const QVXPluginInputRoutingError& error) {
        EXPECT_EQ(error, QVXPluginInputRoutingError::unsupportedTarget("reaper", "Vox", 0));
        EXPECT_STREQ(error.what(),
                     "Track 'Vox' send slot 1 feeds a plug-in sidechain input. reaper sidechain "
                     "routing is not implemented yet; conversion stopped to avoid changing the "
                     "mix.");
    }

    // Unresolved rack evidence stops every target, before the send check.
    session.tracks[1].steinbergUnresolvedInsertOwner =
        QVXSteinbergUnresolvedInsertOwner(Reason::ownerMismatch, {});
    for (const char* target : {"Reaper", "T"}) {
        SCOPED_TRACE(target);
        try {
            checkPluginInputRouting(session, target);
            FAIL() << "expected a refusal";
        } catch (const QVXPluginInputRoutingError& error) {
            EXPECT_EQ(error, QVXPluginInputRoutingError::unresolvedSteinbergInsertOwner(
                                 target, "Track fx", Reason::ownerMismatch));
        }
    }
    EXPECT_EQ(pluginInputRoutingTargets().size(), 4U);
}

}  // namespace
}  // namespace mavrelund
