#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXValidationSupport.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <set>
#include <unordered_set>

namespace mavrelund::QVXModelValidation {
namespace {

using TimeDomain = QVXSteinbergInsertSource::AutomationTimeDomain;

const std::string receiptReason = "must be a canonical positive UInt64 decimal string";
const std::string zeroOrOneReason = "must be 0 or 1";
constexpr std::size_t rackPositions = 16;
// The largest parameter id a Cubase/Nuendo automation lane may name.
constexpr std::uint32_t largestAutomationParameterID = 4294963094u;

bool isZeroOrOne(std::int64_t value) {
    return value == 0 || value == 1;
}

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The source names exactly the VST3 class of its insert and a decimal instance number.
bool bindsVST3Instance(const QVXInsert& insert, const QVXSteinbergInsertSource& source) {
    if (insert.format != "VST3")
        return false;
    const std::string& identifier = insert.identifier;
    if (identifier.size() != 32)
        return false;
    for (const char c : identifier) {
        if (!isUpperHexDigit(c))
            return false;
    }
    const std::string_view instance = source.instanceIdentifier;
    if (instance.size() <= identifier.size() + 1 || !instance.starts_with(identifier) ||
        instance[identifier.size()] != '-') {
        return false;
    }
    for (const char c : instance.substr(identifier.size() + 1)) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

void validateSteinbergSource(const QVXInsert& insert, const std::string& n) {
    const QVXSteinbergInsertSource& source = *insert.steinbergSource;
    const std::string s = n + ".steinbergSource";
    if (source.instanceIdentifier.empty())
        failInvalid(s + ".instanceIdentifier", "must not be empty");
    if (!source.sourcePluginReceipt.empty() &&
        !isCanonicalPositiveUInt64(source.sourcePluginReceipt)) {
        failInvalid(s + ".sourcePluginReceipt", receiptReason);
    }
    if (insert.sourceInstanceID && !sameText(*insert.sourceInstanceID, source.instanceIdentifier))
        failInvalid(n + ".sourceInstanceID",
                    "does not match the exact Steinberg occurrence receipt");
    if (!bindsVST3Instance(insert, source))
        failInvalid(s, "must bind an exact VST3 identity and instance suffix");
    if (!isZeroOrOne(source.activeField))
        failInvalid(s + ".activeField", zeroOrOneReason);
    if (!insert.state || *insert.state != source.componentState)
        failInvalid(n + ".state", "must equal Steinberg component state");

    std::unordered_set<std::uint32_t> parameterIDs;
    for (std::size_t k = 0; k < source.automation.size(); ++k) {
        const QVXSteinbergInsertSource::AutomationLane& lane = source.automation[k];
        const std::string a = elementPath(s + ".automation", k);
        if (!parameterIDs.insert(lane.parameterID).second ||
            lane.parameterID > largestAutomationParameterID ||
            !isValidAutomationBasisPrefix(lane.basisPrefix, lane.timeDomain) ||
            lane.points.empty()) {
            failInvalid(a, "automation ParamIDs must be unique and non-empty");
        }
        if (!areAutomationPointsCanonical(lane.points) || !areAutomationPointsOrdered(lane.points))
            failInvalid(a, "automation points must be finite and physically ordered");
    }
}

void validateParams(const QVXInsert& insert, const std::string& n) {
    std::unordered_set<std::int64_t> indices;
    for (std::size_t f = 0; f < insert.params.size(); ++f) {
        const QVXInsertParam& param = insert.params[f];
        const std::string p = elementPath(n + ".params", f);
        if (!indices.insert(param.index).second)
            failInvalid(p + ".index",
                        "duplicate insert parameter index " + std::to_string(param.index));
        if (!param.points.empty() && param.lane && !param.lane->empty())
            failInvalid(p + ".lane", "raw points and normalized lane are competing carriers");
    }
}

void validateRack(const QVXSteinbergInsertRack& rack, const std::vector<QVXInsert>& inserts,
                  const std::string& r) {
    if (!isZeroOrOne(rack.bypassField))
        failInvalid(r + ".bypassField", zeroOrOneReason);
    if (!rack.sourceOwnerReceipt.empty() && !isCanonicalPositiveUInt64(rack.sourceOwnerReceipt))
        failInvalid(r + ".sourceOwnerReceipt", receiptReason);
    if (rack.separationPosition < 1 || rack.separationPosition > 15)
        failInvalid(r + ".separationPosition", "must be in 1...15");
    bool statesValid = rack.positionStates.size() == rackPositions;
    for (std::size_t k = 0; statesValid && k < rack.positionStates.size(); ++k)
        statesValid = isZeroOrOne(rack.positionStates[k]);
    if (!statesValid)
        failInvalid(r + ".positionStates", "must contain 16 zero-or-one positional states");

    std::set<std::int64_t> occupied;
    for (std::size_t k = 0; k < rackPositions; ++k) {
        if (rack.positionStates[k] == 1)
            occupied.insert(static_cast<std::int64_t>(k));
    }
    std::set<std::int64_t> steinbergSlots;
    bool everyInsertIsSteinberg = true;
    for (const QVXInsert& insert : inserts) {
        if (insert.steinbergSource)
            steinbergSlots.insert(insert.slot);
        else
            everyInsertIsSteinberg = false;
    }
    if (!everyInsertIsSteinberg || occupied != steinbergSlots)
        failInvalid(r, "rack occupancy and Steinberg inserts must be bijective");
}

std::string rackPath(const std::string& chainPath) {
    static const std::string masterChain = "$.session.masterInserts";
    static const std::string trackChainSuffix = ".inserts";
    if (chainPath == masterChain)
        return "$.session.masterSteinbergInsertRack";
    if (chainPath.ends_with(trackChainSuffix)) {
        return chainPath.substr(0, chainPath.size() - trackChainSuffix.size()) +
               ".steinbergInsertRack";
    }
    return chainPath + ".steinbergInsertRack";
}

}  // namespace

bool isValidAutomationBasisPrefix(const Bytes& prefix, TimeDomain timeDomain) {
    switch (timeDomain) {
        case TimeDomain::seconds: {
            static constexpr std::array<std::uint8_t, 16> secondsBasis = {
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
            return prefix.size() == secondsBasis.size() &&
                   std::equal(prefix.begin(), prefix.end(), secondsBasis.begin());
        }
        case TimeDomain::ppq480: {
            if (prefix.size() != 24)
                return false;
            for (std::size_t i = 0; i < 12; ++i) {
                if (prefix[i] != 0)
                    return false;
            }
            for (std::size_t i = 16; i < 20; ++i) {
                if (prefix[i] != 0)
                    return false;
            }
            const std::uint32_t a = bigEndian32(prefix, 12);
            const std::uint32_t b = bigEndian32(prefix, 20);
            return a != 0 && b != 0 && a != b;
        }
    }
    return false;
}

bool areAutomationPointsCanonical(
    const std::vector<QVXSteinbergInsertSource::AutomationPoint>& points) {
    for (const QVXSteinbergInsertSource::AutomationPoint& point : points) {
        if (!std::isfinite(point.position) || !std::isfinite(point.value))
            return false;
        if (point.value < 0.0 || point.value > 1.0)
            return false;
        if (point.positionBits != std::bit_cast<std::uint64_t>(point.position))
            return false;
        if (point.value != static_cast<double>(std::bit_cast<float>(point.valueBits)))
            return false;
    }
    return true;
}

bool areAutomationPointsOrdered(
    const std::vector<QVXSteinbergInsertSource::AutomationPoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!(points[i].position >= points[i - 1].position))
            return false;
    }
    return true;
}

void validateInsertChain(const std::vector<QVXInsert>& inserts,
                         const std::optional<QVXSteinbergInsertRack>& rack,
                         const std::string& chainPath) {
    std::unordered_set<std::int64_t> slots;
    bool anySteinberg = false;
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        const QVXInsert& insert = inserts[i];
        const std::string n = elementPath(chainPath, i);
        validateDeclaredChannels(insert, n);
        if (!slots.insert(insert.slot).second)
            failInvalid(n + ".slot", "duplicate insert slot " + std::to_string(insert.slot));
        if (insert.steinbergSource) {
            anySteinberg = true;
            validateSteinbergSource(insert, n);
        }
        validateParams(insert, n);
    }
    if (rack)
        validateRack(*rack, inserts, rackPath(chainPath));
    else if (anySteinberg)
        failInvalid(chainPath, "Steinberg insert requires its owning rack");
}

void validateUnresolvedInsertOwner(const QVXTrack& track, const std::string& trackPath) {
    if (!track.steinbergUnresolvedInsertOwner)
        return;
    const QVXSteinbergUnresolvedInsertOwner& owner = *track.steinbergUnresolvedInsertOwner;
    const std::string u = trackPath + ".steinbergUnresolvedInsertOwner";
    if (track.steinbergInsertRack || !track.inserts.empty())
        failInvalid(u, "cannot compete with a resolved insert rack");
    if (owner.sourceOwnerReceipt && !isCanonicalPositiveUInt64(*owner.sourceOwnerReceipt))
        failInvalid(u + ".sourceOwnerReceipt", receiptReason);
    if (owner.ownerContentOffset && *owner.ownerContentOffset < 0)
        failInvalid(u + ".ownerContentOffset", "must not be negative");
    if (owner.attributeWireOffset && *owner.attributeWireOffset < 0)
        failInvalid(u + ".attributeWireOffset", "must not be negative");
    if (owner.ownerContentOffset && owner.attributeWireOffset &&
        *owner.attributeWireOffset < *owner.ownerContentOffset) {
        failInvalid(u + ".attributeWireOffset", "must not precede ownerContentOffset");
    }
    if (!owner.positionRoster)
        return;
    const std::vector<QVXSteinbergUnresolvedInsertOwner::PositionEvidence>& roster =
        *owner.positionRoster;
    if (roster.size() != rackPositions)
        failInvalid(u + ".positionRoster", "must contain the proven 16-slot roster");
    for (std::size_t k = 0; k < roster.size(); ++k) {
        const std::string e = elementPath(u + ".positionRoster", k);
        if (roster[k].index != static_cast<std::int64_t>(k))
            failInvalid(e + ".index", "must equal its slot position");
        if (roster[k].state && !isZeroOrOne(*roster[k].state))
            failInvalid(e + ".state", "must be 0 or 1 when proven");
    }
}

}  // namespace mavrelund::QVXModelValidation
