#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"
#include "core/validation/SHA256HexText.hpp"

#include "platform/EnumRaw.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace mavrelund::QVXModelValidation {

using detail::isFinite;

namespace {

constexpr std::int64_t kSourceLaneCount = 14;

void validateLinkedStereoControls(const QVXSurroundPan& panner, const std::string& path) {
    const QVXLinkedStereoControls& linked = *panner.linkedStereoControls;
    // The table is keyed by the four axes, so four entries are exactly those four.
    if (!panner.isStereo || linked.controls.size() != 4 ||
        !isLowercaseSHA256Hex(linked.projectionSHA256))
        failInvalid(path + ".linkedStereoControls",
                    "requires stereo owner, four controls and lowercase projection SHA-256");
    for (const auto& [axis, lane] : linked.controls) {
        bool finite = isFinite(lane.saved);
        for (const QVXLinkedStereoControlPoint& point : lane.points)
            finite = finite && isFinite(point.value);
        if (!finite)
            failInvalid(path + ".linkedStereoControls.controls." + std::string(toRaw(axis)),
                        "requires finite precise source values");
    }
}

void validateSourceState(const QVXSurroundSourceState& state, bool isStereo,
                         const std::string& path) {
    using Side = QVXSurroundSourceOwner::Side;
    if (state.destinationFormat.empty())
        failInvalid(path + ".sourceState.destinationFormat", "must not be empty");
    const std::size_t sideCount = isStereo ? 2 : 1;
    bool sidesMatch = state.owners.size() == sideCount;
    if (sidesMatch) {
        bool hasLeft = false;
        bool hasRight = false;
        for (const QVXSurroundSourceOwner& owner : state.owners) {
            hasLeft = hasLeft || owner.side == Side::left;
            hasRight = hasRight || owner.side == Side::right;
        }
        sidesMatch = hasLeft && hasRight == isStereo;
    }
    if (!sidesMatch)
        failInvalid(path + ".sourceState.owners",
                    "must contain each applicable owner side exactly once");
    for (std::size_t i = 0; i < state.owners.size(); ++i) {
        const auto& lanes = state.owners[i].lanes;
        const std::string ownerPath = elementPath(path + ".sourceState.owners", i);
        bool ordered = lanes.size() == static_cast<std::size_t>(kSourceLaneCount);
        for (std::size_t j = 0; ordered && j < lanes.size(); ++j)
            ordered = lanes[j].index == static_cast<std::int64_t>(j);
        if (!ordered)
            failInvalid(ownerPath + ".lanes", "must contain ordered lane indices 0...13");
        for (std::size_t j = 0; j < lanes.size(); ++j) {
            const auto& points = lanes[j].points;
            for (std::size_t k = 0; k < points.size(); ++k) {
                const QVXSurroundSourcePoint& point = points[k];
                if (point.position < 0 || point.position > 4294967295LL)
                    failInvalid(
                        elementPath(elementPath(ownerPath + ".lanes", j) + ".points", k) + "[0]",
                        "must fit unsigned 32-bit sample position");
                if (point.value < -32768 || point.value > 32767)
                    failInvalid(
                        elementPath(elementPath(ownerPath + ".lanes", j) + ".points", k) + "[1]",
                        "must fit signed 16-bit source value");
            }
        }
    }
}

}  // namespace

void validateSurroundSlotOwners(const QVXTrack& track, const std::string& path) {
    std::unordered_set<std::int64_t> owned;
    for (const QVXInsert& insert : track.inserts)
        owned.insert(insert.slot);
    for (std::size_t i = 0; i < track.surroundPan.size(); ++i) {
        const auto& slot = track.surroundPan[i].sourceFXSlot;
        if (!slot)
            continue;
        if (!owned.insert(*slot).second)
            failInvalid(elementPath(path + ".surroundPan", i) + ".sourceFXSlot",
                        "FX slot " + std::to_string(*slot) +
                            " is already owned by another insert or panner");
    }
}

void validateSurroundProvenance(const QVXSurroundPan& panner, const std::string& path) {
    for (const auto& [axis, control] : panner.automationControls) {
        if (control.saved && !isFinite(*control.saved))
            failInvalid(path + ".automationControls." + std::string(toRaw(axis)) + ".saved",
                        "requires a finite independent saved control value");
    }
    if (panner.linkedStereoControls)
        validateLinkedStereoControls(panner, path);
    if (panner.sourceProjectionSHA256 &&
        (!panner.sourceCarrier || !isLowercaseSHA256Hex(*panner.sourceProjectionSHA256)))
        failInvalid(path + ".sourceProjectionSHA256",
                    "requires source provenance and a lowercase SHA-256 digest");
    if (panner.outputFormat && panner.outputFormat->empty())
        failInvalid(path + ".outputFormat", "must not be empty");
    if (panner.sourceCarrier) {
        const QVXInsert& carrier = *panner.sourceCarrier;
        if (panner.sourceFXSlot != carrier.slot || carrier.hostLine.empty() ||
            carrier.hostBody.empty())
            failInvalid(path + ".sourceCarrier",
                        "requires the same sourceFXSlot and non-empty native declaration/state");
        validateDeclaredChannels(carrier, path + ".sourceCarrier");
    }
    if (panner.sourceFXSlot && *panner.sourceFXSlot < 0)
        failInvalid(path + ".sourceFXSlot", "must not be negative");
}

void validateSurroundProvenance(const std::optional<QVXSurroundPan>& panner,
                                const std::string& path) {
    if (panner)
        validateSurroundProvenance(*panner, path);
}

void validateSendSurroundScope(const std::optional<QVXSurroundPan>& panner,
                               const std::string& path) {
    if (!panner)
        return;
    if (panner->sourceCarrier || panner->outputFormat || panner->sourceProjectionSHA256)
        failInvalid(path + ".sourceCarrier",
                    "native processor provenance/output format is defined only for track panners");
    validateSurroundProvenance(*panner, path);
}

void validateSurroundPanFields(const QVXSurroundPan& panner, const std::string& path) {
    validateSurroundProvenance(panner, path);
    if (panner.sourceCarrier)
        validateInsertFields(*panner.sourceCarrier, path + ".sourceCarrier", true);
    if (panner.sourceState)
        validateSourceState(*panner.sourceState, panner.isStereo, path);
    if (panner.panDepthDB && !isFinite(*panner.panDepthDB))
        failInvalid(path + ".panDepthDB", "must be finite");

    const auto bipolar = [&](const QVXSurroundPan::Lane& lane, std::string_view name) {
        validateIntegerLane(lane, name, -100, 100, path);
    };
    bipolar(panner.frontPan, "frontPan");
    bipolar(panner.rearPan, "rearPan");
    bipolar(panner.frontRear, "frontRear");
    bipolar(panner.frontPanR, "frontPanR");
    bipolar(panner.rearPanR, "rearPanR");
    bipolar(panner.frontRearR, "frontRearR");

    const auto percent = [&](const QVXSurroundPan::Lane& lane, std::string_view name) {
        validateIntegerLane(lane, name, 0, 100, path);
    };
    percent(panner.divergenceFront, "divergenceFront");
    percent(panner.divergenceRear, "divergenceRear");
    percent(panner.divergenceFR, "divergenceFR");
    percent(panner.centerPercent, "centerPercent");
    percent(panner.divergenceFrontR, "divergenceFrontR");
    percent(panner.divergenceRearR, "divergenceRearR");
    percent(panner.divergenceFRR, "divergenceFRR");
    percent(panner.centerPercentR, "centerPercentR");
    percent(panner.sidePercent, "sidePercent");
    percent(panner.sidePercentR, "sidePercentR");
    percent(panner.size, "size");
    percent(panner.sizeR, "sizeR");
    percent(panner.heightL, "heightL");
    percent(panner.heightR, "heightR");

    validateGainLane(panner.lfe, path + ".lfe");
    validateGainLane(panner.lfeR, path + ".lfeR");
}

void validateSurroundPanFields(const std::optional<QVXSurroundPan>& panner,
                               const std::string& path) {
    if (panner)
        validateSurroundPanFields(*panner, path);
}

}  // namespace mavrelund::QVXModelValidation
