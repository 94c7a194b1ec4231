#include "core/model/QVXInsert.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t unnumbered = std::numeric_limits<std::int64_t>::max();

QVXInsertParam param(std::string id, std::string name,
                     std::optional<UserMessageAutomationLane> reportLane = std::nullopt,
                     std::optional<std::vector<QVXInsertParam::LanePoint>> lane = std::nullopt) {
    QVXInsertParam result(0, std::move(id), std::move(name), std::nullopt, true, {},
                          std::move(lane));
    result.reportLane = std::move(reportLane);
    return result;
}

const std::vector<QVXInsertParam::LanePoint> oneLanePoint = {{0, 0.5, 0}};

TEST(QVXInsert, NewInsertHasOnlyItsSlot) {
    const QVXInsert insert(3);
    EXPECT_EQ(insert.slot, 3);
    EXPECT_TRUE(insert.name.empty());
    EXPECT_TRUE(insert.format.empty());
    EXPECT_TRUE(insert.params.empty());
    EXPECT_FALSE(insert.bypassed);
    EXPECT_FALSE(insert.offline);
    EXPECT_EQ(insert.codeLabel(), std::nullopt);
    EXPECT_EQ(insert.displayName(), "Plug-in");
    EXPECT_EQ(insert.reportLabel(), "unnamed plug-in");
    EXPECT_EQ(insert.effectiveFormat(), "");
}

TEST(QVXInsert, NamesAndLabels) {
    struct Case {
        const char* name;
        std::string insertName;
        std::string format;
        std::string identifier;
        std::optional<std::string> ptxDisplayName;
        std::optional<std::string> maker;
        std::optional<std::string> product;
        std::optional<std::string> type;
        std::optional<std::string> codeLabel;
        std::string displayName;
        std::string reportLabel;
        std::string effectiveFormat;
    };
    const std::vector<Case> cases = {
        {"maker and type codes only", "", "", "", std::nullopt, "Mkr1", std::nullopt, "Typ1",
         "Mkr1/Typ1", "Plug-in", "Mkr1/Typ1", "AAX"},
        {"all codes with a name", "EQ", "", "", std::nullopt, "M", "P", "T", "M/P/T", "EQ",
         "EQ (M/P/T)", "AAX"},
        {"empty maker code still counts", "Comp", "", "", std::nullopt, "", std::nullopt,
         std::nullopt, "", "Comp", "Comp ()", "AAX"},
        {"empty codes keep their places", "", "", "", std::nullopt, "", "", "P", "//P", "Plug-in",
         "//P", "AAX"},
        {"name wins over the observation", "EQ", "AAX", "", "Channel EQ", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, "EQ", "EQ", "AAX"},
        {"observation name stands in", "", "", "", "Channel EQ", "M", "P", "T", "M/P/T",
         "Channel EQ", "Channel EQ (M/P/T)", "AAX"},
        {"empty observation name", "", "", "id.x", "", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, "Plug-in", "id.x", ""},
        {"identifier only", "", "VST3", "ABCDEF", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, "Plug-in", "ABCDEF", "VST3"},
        {"format wins over codes", "Verb", "VST", "", std::nullopt, "M", std::nullopt, std::nullopt,
         "M", "Verb", "Verb (M)", "VST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXInsert insert(0);
        insert.name = c.insertName;
        insert.format = c.format;
        insert.identifier = c.identifier;
        if (c.ptxDisplayName) {
            insert.ptxSourceObservation = QVXPTXInsertSourceObservation{};
            insert.ptxSourceObservation->displayName = *c.ptxDisplayName;
        }
        insert.makerCode = c.maker;
        insert.productCode = c.product;
        insert.typeCode = c.type;
        EXPECT_EQ(insert.codeLabel(), c.codeLabel);
        EXPECT_EQ(insert.displayName(), c.displayName);
        EXPECT_EQ(insert.reportLabel(), c.reportLabel);
        EXPECT_EQ(insert.effectiveFormat(), c.effectiveFormat);
    }
}

TEST(QVXInsert, AssignsMissingReportLanes) {
    QVXInsert insert;
    insert.params = {
        param("p0", "Gain"),
        param("p1", ""),
        param("p2", "Mix", UserMessageAutomationLane{"Wet", 9}),
        param("p3", "Gain"),
        param("", ""),
        param("c1", "", UserMessageAutomationLane{"X", 7}),
    };
    insert.assignMissingReportLanes();
    const std::vector<std::optional<UserMessageAutomationLane>> expected = {
        UserMessageAutomationLane{"Gain", 0}, UserMessageAutomationLane{"p1", 1},
        UserMessageAutomationLane{"Wet", 9},  UserMessageAutomationLane{"Gain", 3},
        UserMessageAutomationLane{"", 4},     UserMessageAutomationLane{"X", 7},
    };
    ASSERT_EQ(insert.params.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(insert.params[index].reportLane, expected[index]);
    }

    // Assigning twice changes nothing.
    const QVXInsert once = insert;
    insert.assignMissingReportLanes();
    EXPECT_EQ(insert, once);
}

TEST(QVXInsert, LaneLabels) {
    QVXInsert insert;
    insert.params = {
        param("p0", "Gain", UserMessageAutomationLane{"Gain", 0}, oneLanePoint),
        // Not automated: no lane, or an empty one.
        param("p1", "Mix"),
        param("p2", "Dry", std::nullopt, std::vector<QVXInsertParam::LanePoint>{}),
        param("p3", "", std::nullopt, oneLanePoint),
        param("p4", "Tone", std::nullopt, oneLanePoint),
    };

    const std::vector<PluginLaneLabel> paired = insert.laneLabels({"A", "B", "C"});
    const std::vector<PluginLaneLabel> expectedPaired = {
        {"A", {"Gain", 0}},
        {"B", {"p3", unnumbered}},
        {"C", {"Tone", unnumbered}},
    };
    EXPECT_EQ(paired, expectedPaired);

    const std::vector<PluginLaneLabel> selfLabelled = insert.laneLabels({"A", "B"});
    const std::vector<PluginLaneLabel> expectedSelf = {{"A", {"A", unnumbered}},
                                                       {"B", {"B", unnumbered}}};
    EXPECT_EQ(selfLabelled, expectedSelf);

    EXPECT_TRUE(QVXInsert().laneLabels({}).empty());
    EXPECT_EQ(QVXInsert().laneLabels({"X"}),
              (std::vector<PluginLaneLabel>{{"X", {"X", unnumbered}}}));
}

TEST(PluginLaneLabel, FromParameterAndSuffix) {
    const PluginLaneLabel named(param("id-1", "Cutoff"));
    EXPECT_EQ(named, (PluginLaneLabel{"Cutoff", {"Cutoff", unnumbered}}));
    const PluginLaneLabel unnamed(param("id-2", ""));
    EXPECT_EQ(unnamed, (PluginLaneLabel{"id-2", {"id-2", unnumbered}}));
    const PluginLaneLabel reported(param("id-3", "Q", UserMessageAutomationLane{"Q band", 4}));
    EXPECT_EQ(reported, (PluginLaneLabel{"Q", {"Q band", 4}}));

    const PluginLaneLabel suffixed = reported.appendingSuffix(" L");
    EXPECT_EQ(suffixed.text, "Q L");
    EXPECT_EQ(suffixed.description(), "Q L");
    EXPECT_EQ(suffixed.source, reported.source);
    EXPECT_EQ(reported.text, "Q");
}

TEST(QVXInsertParam, InitializerDefaults) {
    const QVXInsertParam made(5, "id", "Name", Bytes{1, 2}, true, {{10, 3}}, oneLanePoint);
    EXPECT_EQ(made.index, 5);
    EXPECT_EQ(made.id, "id");
    EXPECT_EQ(made.name, "Name");
    EXPECT_EQ(made.opaqueID, (Bytes{1, 2}));
    EXPECT_TRUE(made.isContinuous);
    EXPECT_EQ(made.points, (std::vector<QVXInsertParam::RawPoint>{{10, 3}}));
    EXPECT_EQ(made.lane, oneLanePoint);
    EXPECT_FALSE(made.idIsRegistrationIndex);
    EXPECT_EQ(made.nativePhysicalLane, std::nullopt);
    EXPECT_FALSE(made.curveUnreadable);
    EXPECT_TRUE(made.automationActive);
    EXPECT_EQ(made.reportLane, std::nullopt);
    EXPECT_TRUE(QVXInsertParam().automationActive);
}

TEST(QVXInsertSourceObservations, RawTexts) {
    using Shape = QVXPTXInsertSourceObservation::CatalogShape;
    using Issue = QVXPTXInsertSourceObservationIssue;
    const std::vector<std::pair<const char*, std::optional<Shape>>> shapes = {
        {"legacy04", Shape::legacy04}, {"legacy05", Shape::legacy05}, {"legacy06", Shape::legacy06},
        {"modern09", Shape::modern09}, {"Modern09", std::nullopt},    {"modern9", std::nullopt},
    };
    for (const auto& [raw, shape] : shapes) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRaw<Shape>(raw), shape);
    }
    EXPECT_EQ(fromRaw<Issue>("manufacturerMismatch"), Issue::manufacturerMismatch);
    EXPECT_EQ(fromRaw<Issue>("productMismatch"), Issue::productMismatch);
    EXPECT_EQ(fromRaw<Issue>("configurationMismatch"), Issue::configurationMismatch);
    EXPECT_EQ(fromRaw<Issue>("typeMismatch"), std::nullopt);
}

TEST(QVXInsertOccurrence, MadeFromAnInsert) {
    QVXInsert insert;
    insert.slot = 4;
    insert.identifier = "vst3:IDENTIFIER";
    insert.sourceInstanceID = "instance-7";

    const QVXInsertOccurrence plain = insert.occurrence(5);
    EXPECT_EQ(plain.trackOrdinal, 5);
    EXPECT_EQ(plain.slot, 4);
    EXPECT_EQ(plain.sourceInstanceID, "instance-7");
    EXPECT_EQ(plain.nativeIdentity, "vst3:IDENTIFIER");

    insert.sourceEndpoint = QVXPluginSourceEndpoint{"vst3", "vst3:ENDPOINT", "Maker", {}, {}, {}};
    const QVXInsertOccurrence fromEndpoint = insert.occurrence(std::nullopt);
    EXPECT_EQ(fromEndpoint.trackOrdinal, std::nullopt);
    EXPECT_EQ(fromEndpoint.nativeIdentity, "vst3:ENDPOINT");
}

}  // namespace
}  // namespace mavrelund
