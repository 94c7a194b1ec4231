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
using Axis = QVXLinkedStereoControlAxis;
using Side = QVXSurroundSourceOwner::Side;
namespace Validation = QVXModelValidation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kDigest(64, 'c');
const std::string T = "$.session.tracks[2]";
const std::string P = T + ".surroundPan[0]";

QVXSurroundSourceOwner sourceOwner(Side side) {
    QVXSurroundSourceOwner owner;
    owner.side = side;
    for (std::int64_t index = 0; index < 14; ++index)
        owner.lanes.push_back({index, {{0, 0}, {4294967295LL, -32768}, {10, 32767}}});
    return owner;
}

// A stereo track panner carried from its source with every provenance record present.
QVXSurroundPan trackPanner() {
    QVXSurroundPan panner;
    panner.isStereo = true;
    panner.sourceFXSlot = 40;
    QVXInsert carrier(40);
    carrier.name = "Surround Panner";
    carrier.hostLine = "<VST \"VST: Surround Panner\"";
    carrier.hostBody = "c3RhdGU=";
    carrier.declaredInputChannels = 2;
    carrier.declaredOutputChannels = 6;
    panner.sourceCarrier = carrier;
    panner.outputFormat = "5.1";
    panner.sourceProjectionSHA256 = kDigest;
    panner.sourceState =
        QVXSurroundSourceState{"5.1", {sourceOwner(Side::right), sourceOwner(Side::left)}};
    QVXLinkedStereoControls linked;
    linked.projectionSHA256 = kDigest;
    for (const Axis axis : {Axis::centerX, Axis::centerY, Axis::rotation, Axis::width})
        linked.controls[axis] = {0.5, true, {{0, 0.25}, {100, 0.75}}};
    panner.linkedStereoControls = linked;
    panner.automationControls[QVXSurroundAxis::frontPan] = {true, 12.0};
    panner.automationControls[QVXSurroundAxis::lfe] = {false, std::nullopt};
    panner.panDepthDB = -3.0;
    panner.frontPan = std::vector<QVXSurroundPan::LanePoint>{{0, -100, 0}, {10, 100, 0}};
    panner.centerPercent = std::vector<QVXSurroundPan::LanePoint>{{0, 0, 0}, {10, 100, 0}};
    panner.heightR = std::vector<QVXSurroundPan::LanePoint>{{0, 50, 0}};
    panner.lfe =
        std::vector<QVXSurroundPan::LFEPoint>{{0, -std::numeric_limits<double>::infinity(), 0}};
    return panner;
}

struct PannerCase {
    const char* name;
    std::function<void(QVXSurroundPan&)> mutate;
    std::optional<ValidationProblem> expected;
};

TEST(QVXSurroundFieldRules, PannerFields) {
    const std::vector<PannerCase> cases = {
        {"a fully described stereo panner passes", [](QVXSurroundPan&) {}, std::nullopt},
        {"a plain mono panner passes", [](QVXSurroundPan& p) { p = QVXSurroundPan(); },
         std::nullopt},
        {"NaN saved control",
         [](QVXSurroundPan& p) { p.automationControls[QVXSurroundAxis::lfe].saved = kNaN; },
         invalid(P + ".automationControls.lfe.saved",
                 "requires a finite independent saved control value")},
        {"linked controls on a mono panner",
         [](QVXSurroundPan& p) {
             p.isStereo = false;
             p.sourceState.reset();
         },
         invalid(P + ".linkedStereoControls",
                 "requires stereo owner, four controls and lowercase projection SHA-256")},
        {"three linked controls",
         [](QVXSurroundPan& p) { p.linkedStereoControls->controls.erase(Axis::width); },
         invalid(P + ".linkedStereoControls",
                 "requires stereo owner, four controls and lowercase projection SHA-256")},
        {"upper-case linked digest",
         [](QVXSurroundPan& p) { p.linkedStereoControls->projectionSHA256 = std::string(64, 'C'); },
         invalid(P + ".linkedStereoControls",
                 "requires stereo owner, four controls and lowercase projection SHA-256")},
        {"NaN linked control point",
         [](QVXSurroundPan& p) {
             p.linkedStereoControls->controls[Axis::rotation].points[1].value = kNaN;
         },
         invalid(P + ".linkedStereoControls.controls.rotation",
                 "requires finite precise source values")},
        {"projection digest without a carrier", [](QVXSurroundPan& p) { p.sourceCarrier.reset(); },
         invalid(P + ".sourceProjectionSHA256",
                 "requires source provenance and a lowercase SHA-256 digest")},
        {"short projection digest", [](QVXSurroundPan& p) { p.sourceProjectionSHA256 = "cc"; },
         invalid(P + ".sourceProjectionSHA256",
                 "requires source provenance and a lowercase SHA-256 digest")},
        {"empty output format", [](QVXSurroundPan& p) { p.outputFormat = ""; },
         invalid(P + ".outputFormat", "must not be empty")},
        {"carrier in another slot", [](QVXSurroundPan& p) { p.sourceCarrier->slot = 41; },
         invalid(P + ".sourceCarrier",
                 "requires the same sourceFXSlot and non-empty native declaration/state")},
        {"carrier without a panner slot", [](QVXSurroundPan& p) { p.sourceFXSlot.reset(); },
         invalid(P + ".sourceCarrier",
                 "requires the same sourceFXSlot and non-empty native declaration/state")},
        {"carrier with an empty body", [](QVXSurroundPan& p) { p.sourceCarrier->hostBody = ""; },
         invalid(P + ".sourceCarrier",
                 "requires the same sourceFXSlot and non-empty native declaration/state")},
        {"carrier with one declared count",
         [](QVXSurroundPan& p) { p.sourceCarrier->declaredOutputChannels.reset(); },
         invalid(P + ".sourceCarrier",
                 "declared input and output channel counts must occur together")},
        {"negative panner slot",
         [](QVXSurroundPan& p) {
             p = QVXSurroundPan();
             p.sourceFXSlot = -1;
         },
         invalid(P + ".sourceFXSlot", "must not be negative")},
        {"carrier insert fields use any slot but not a bad wet",
         [](QVXSurroundPan& p) { p.sourceCarrier->wet = kNaN; },
         invalid(P + ".sourceCarrier.wet", "must be finite")},
        {"empty destination format",
         [](QVXSurroundPan& p) { p.sourceState->destinationFormat = ""; },
         invalid(P + ".sourceState.destinationFormat", "must not be empty")},
        {"mono panner with left and right owners",
         [](QVXSurroundPan& p) {
             p.isStereo = false;
             p.linkedStereoControls.reset();
         },
         invalid(P + ".sourceState.owners",
                 "must contain each applicable owner side exactly once")},
        {"stereo panner with a single left owner",
         [](QVXSurroundPan& p) { p.sourceState->owners = {sourceOwner(Side::left)}; },
         invalid(P + ".sourceState.owners",
                 "must contain each applicable owner side exactly once")},
        {"stereo panner with two left owners",
         [](QVXSurroundPan& p) {
             p.sourceState->owners = {sourceOwner(Side::left), sourceOwner(Side::left)};
         },
         invalid(P + ".sourceState.owners",
                 "must contain each applicable owner side exactly once")},
        {"mono panner with one left owner",
         [](QVXSurroundPan& p) {
             p.isStereo = false;
             p.linkedStereoControls.reset();
             p.sourceState->owners = {sourceOwner(Side::left)};
         },
         std::nullopt},
        {"thirteen lanes", [](QVXSurroundPan& p) { p.sourceState->owners[1].lanes.pop_back(); },
         invalid(P + ".sourceState.owners[1].lanes", "must contain ordered lane indices 0...13")},
        {"fourteen lanes out of order",
         [](QVXSurroundPan& p) {
             std::swap(p.sourceState->owners[0].lanes[3], p.sourceState->owners[0].lanes[4]);
         },
         invalid(P + ".sourceState.owners[0].lanes", "must contain ordered lane indices 0...13")},
        {"source position -1",
         [](QVXSurroundPan& p) { p.sourceState->owners[0].lanes[13].points[1].position = -1; },
         invalid(P + ".sourceState.owners[0].lanes[13].points[1][0]",
                 "must fit unsigned 32-bit sample position")},
        {"source position 2^32",
         [](QVXSurroundPan& p) {
             p.sourceState->owners[1].lanes[0].points[0].position = 4294967296LL;
         },
         invalid(P + ".sourceState.owners[1].lanes[0].points[0][0]",
                 "must fit unsigned 32-bit sample position")},
        {"source value 32768",
         [](QVXSurroundPan& p) { p.sourceState->owners[1].lanes[5].points[2].value = 32768; },
         invalid(P + ".sourceState.owners[1].lanes[5].points[2][1]",
                 "must fit signed 16-bit source value")},
        {"infinite pan depth",
         [](QVXSurroundPan& p) { p.panDepthDB = std::numeric_limits<double>::infinity(); },
         invalid(P + ".panDepthDB", "must be finite")},
        {"front pan -101", [](QVXSurroundPan& p) { (*p.frontPan)[0].value = -101; },
         invalid(P + ".frontPan[0][1]", "must be in -100...100")},
        {"rear-right front/rear 101",
         [](QVXSurroundPan& p) {
             p.frontRearR = std::vector<QVXSurroundPan::LanePoint>{{0, 101, 0}};
         },
         invalid(P + ".frontRearR[0][1]", "must be in -100...100")},
        {"centre percent 101", [](QVXSurroundPan& p) { (*p.centerPercent)[1].value = 101; },
         invalid(P + ".centerPercent[1][1]", "must be in 0...100")},
        {"bipolar lanes are checked before percent lanes",
         [](QVXSurroundPan& p) {
             (*p.centerPercent)[1].value = 101;
             p.rearPanR = std::vector<QVXSurroundPan::LanePoint>{{0, 200, 0}};
         },
         invalid(P + ".rearPanR[0][1]", "must be in -100...100")},
        {"negative height", [](QVXSurroundPan& p) { (*p.heightR)[0].value = -1; },
         invalid(P + ".heightR[0][1]", "must be in 0...100")},
        {"NaN right LFE level",
         [](QVXSurroundPan& p) {
             p.lfeR = std::vector<QVXSurroundPan::LFEPoint>{{0, 0, 0}, {5, kNaN, 0}};
         },
         invalid(P + ".lfeR[1][1]", "must be finite or the -inf silence sentinel")},
    };
    for (const PannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSurroundPan panner = trackPanner();
        c.mutate(panner);
        EXPECT_EQ(problemOf([&] { Validation::validateSurroundPanFields(panner, P); }), c.expected);
        EXPECT_EQ(problemOf([&] {
                      Validation::validateSurroundPanFields(std::optional<QVXSurroundPan>(panner),
                                                            P);
                  }),
                  c.expected);
    }
    EXPECT_EQ(problemOf([] { Validation::validateSurroundPanFields(std::nullopt, P); }),
              std::nullopt);
}

TEST(QVXSurroundFieldRules, SlotOwners) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> insertSlots;
        std::vector<std::optional<std::int64_t>> pannerSlots;
        std::optional<ValidationProblem> expected;
    };
    const std::vector<Case> cases = {
        {"panners on free slots", {0, 1}, {2, std::nullopt, 3}, std::nullopt},
        {"duplicate insert slots are not this rule's concern", {1, 1}, {2}, std::nullopt},
        {"panner on an insert's slot",
         {0, 4},
         {2, 4},
         invalid(T + ".surroundPan[1].sourceFXSlot",
                 "FX slot 4 is already owned by another insert or panner")},
        {"two panners on one slot",
         {},
         {std::nullopt, 7, 7},
         invalid(T + ".surroundPan[2].sourceFXSlot",
                 "FX slot 7 is already owned by another insert or panner")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("t3", "Surround");
        for (const std::int64_t slot : c.insertSlots)
            track.inserts.emplace_back(slot);
        for (const auto& slot : c.pannerSlots) {
            QVXSurroundPan panner;
            panner.sourceFXSlot = slot;
            track.surroundPan.push_back(panner);
        }
        EXPECT_EQ(problemOf([&] { Validation::validateSurroundSlotOwners(track, T); }), c.expected);
    }
}

TEST(QVXSurroundFieldRules, SendScope) {
    const std::string S = T + ".sends[1].surround";
    const ValidationProblem trackOnly =
        invalid(S + ".sourceCarrier",
                "native processor provenance/output format is defined only for track panners");
    struct Case {
        const char* name;
        std::function<void(QVXSurroundPan&)> mutate;
        std::optional<ValidationProblem> expected;
    };
    const auto sendPanner = [] {
        QVXSurroundPan panner = trackPanner();
        panner.sourceCarrier.reset();
        panner.outputFormat.reset();
        panner.sourceProjectionSHA256.reset();
        return panner;
    };
    const std::vector<Case> cases = {
        {"a send panner without provenance passes", [](QVXSurroundPan&) {}, std::nullopt},
        {"an output format", [](QVXSurroundPan& p) { p.outputFormat = "5.1"; }, trackOnly},
        {"a carrier", [](QVXSurroundPan& p) { p.sourceCarrier = QVXInsert(0); }, trackOnly},
        {"a projection digest", [](QVXSurroundPan& p) { p.sourceProjectionSHA256 = kDigest; },
         trackOnly},
        {"provenance rules still apply",
         [](QVXSurroundPan& p) { p.linkedStereoControls->controls.clear(); },
         invalid(S + ".linkedStereoControls",
                 "requires stereo owner, four controls and lowercase projection SHA-256")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QVXSurroundPan> panner = sendPanner();
        c.mutate(*panner);
        EXPECT_EQ(problemOf([&] { Validation::validateSendSurroundScope(panner, S); }), c.expected);
    }
    EXPECT_EQ(problemOf([&] { Validation::validateSendSurroundScope(std::nullopt, S); }),
              std::nullopt);
    // The same panner with an output format is a valid track panner.
    QVXSurroundPan withFormat = sendPanner();
    withFormat.outputFormat = "5.1";
    EXPECT_EQ(problemOf([&] { Validation::validateSurroundPanFields(withFormat, P); }),
              std::nullopt);
}

}  // namespace
}  // namespace mavrelund
