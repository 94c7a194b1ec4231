#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"
#include "core/validation/SHA256HexText.hpp"

#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace mavrelund::QVXModelValidation {

using detail::hasByteLengthIn;
using detail::isFinite;

namespace {

bool isChannelCount(std::int64_t count, std::int64_t maximum) {
    return count >= 0 && count <= maximum;
}

void validateSourceEndpoint(const QVXPluginSourceEndpoint& endpoint, const std::string& path) {
    validateEndpointText(endpoint.api, "api", 64, path);
    validateEndpointText(endpoint.nativeIdentity, "nativeIdentity", 4096, path);
    validateEndpointText(endpoint.vendorIdentity, "vendorIdentity", 1024, path);

    const auto& version = endpoint.version;
    if (version.semantic.empty() || version.semantic.size() > 4 ||
        !hasByteLengthIn(version.raw, 1, 1024))
        failInvalid(path + ".sourceEndpoint.version",
                    "requires 1...4 semantic components and exact raw spelling");

    const auto& layout = endpoint.layout;
    validateEndpointText(layout.identifier, "layout.identifier", 1024, path);
    bool topology = layout.mainInputChannels > 0 && layout.mainOutputChannels > 0 &&
                    layout.auxiliaryInputChannels.size() <= 64 &&
                    layout.auxiliaryOutputChannels.size() <= 64 &&
                    isChannelCount(layout.mainInputChannels, 1024) &&
                    isChannelCount(layout.mainOutputChannels, 1024);
    for (const std::int64_t count : layout.auxiliaryInputChannels)
        topology = topology && isChannelCount(count, 1024);
    for (const std::int64_t count : layout.auxiliaryOutputChannels)
        topology = topology && isChannelCount(count, 1024);
    if (!topology)
        failInvalid(path + ".sourceEndpoint.layout", "invalid main/auxiliary topology");

    const auto& evidence = endpoint.evidence;
    const std::string evidenceReason = "duplicate, malformed or unbounded evidence";
    if (evidence.size() > 64)
        failInvalid(path + ".sourceEndpoint.evidence", evidenceReason);
    std::unordered_set<TextKey> kinds;
    for (const auto& record : evidence) {
        if (!kinds.insert(TextKey(record.kind)).second)
            failInvalid(path + ".sourceEndpoint.evidence", evidenceReason);
    }
    for (const auto& record : evidence) {
        if (!hasByteLengthIn(record.kind, 1, 128) || !isLowercaseSHA256Hex(record.sha256))
            failInvalid(path + ".sourceEndpoint.evidence", evidenceReason);
    }
}

bool isConsistentObservation(const QVXInsert& insert) {
    const QVXPTXInsertSourceObservation& observation = *insert.ptxSourceObservation;
    const auto& identity = observation.identity;
    return hasByteLengthIn(observation.displayName, 1, 4096) &&
           isPrintableFourCharCode(identity.manufacturer) &&
           isPrintableFourCharCode(identity.product) &&
           isPrintableFourCharCode(identity.configuration) &&
           (!identity.aaxIdentifier || hasByteLengthIn(*identity.aaxIdentifier, 1, 4096)) &&
           isChannelCount(observation.layout.mainInputChannels, 255) &&
           isChannelCount(observation.layout.mainOutputChannels, 255) &&
           isLowercaseSHA256Hex(observation.evidence.declarationSHA256) &&
           isLowercaseSHA256Hex(observation.evidence.occurrenceSHA256) &&
           insert.declaredInputChannels == observation.layout.mainInputChannels &&
           insert.declaredOutputChannels == observation.layout.mainOutputChannels &&
           insert.makerCode == identity.manufacturer && insert.productCode == identity.product &&
           insert.typeCode == identity.configuration;
}

// An issue replaces an observation and must name the first code the reader lacked.
bool isConsistentIssue(const QVXInsert& insert) {
    using Issue = QVXPTXInsertSourceObservationIssue;
    if (insert.ptxSourceObservation || !insert.declaredInputChannels ||
        !insert.declaredOutputChannels)
        return false;
    const Issue issue = *insert.ptxSourceObservationIssue;
    if (!insert.makerCode)
        return issue == Issue::manufacturerMismatch;
    if (!insert.productCode)
        return issue == Issue::productMismatch;
    if (!insert.typeCode)
        return issue == Issue::configurationMismatch;
    return true;
}

void validateParam(const QVXInsertParam& param, const std::string& path) {
    const bool hasLanePoints = param.lane && !param.lane->empty();
    const bool hasNativePoints = param.nativePhysicalLane && !param.nativePhysicalLane->empty();
    if (param.curveUnreadable && (!param.points.empty() || hasLanePoints || hasNativePoints))
        failInvalid(path + ".curveUnreadable",
                    "an unreadable curve cannot also declare breakpoints");
    if (param.index < 0)
        failInvalid(path + ".index", "must not be negative");
    if (!param.lane)
        return;
    for (std::size_t i = 0; i < param.lane->size(); ++i) {
        const double value = (*param.lane)[i].value;
        if (!isFinite(value))
            failInvalid(elementPath(path + ".lane", i) + "[1]", "must be finite");
        if (value < 0.0 || value > 1.0)
            failInvalid(elementPath(path + ".lane", i) + "[1]", "must be in 0...1");
    }
}

}  // namespace

void validateDeclaredChannels(const QVXInsert& insert, const std::string& path) {
    const auto& input = insert.declaredInputChannels;
    const auto& output = insert.declaredOutputChannels;
    if (input.has_value() != output.has_value())
        failInvalid(path, "declared input and output channel counts must occur together");
    if (input && !isChannelCount(*input, 255))
        failInvalid(path + ".declaredInputChannels", "must be in 0...255");
    if (output && !isChannelCount(*output, 255))
        failInvalid(path + ".declaredOutputChannels", "must be in 0...255");
    if (insert.ptMultiMonoChannels &&
        (*insert.ptMultiMonoChannels < 2 || *insert.ptMultiMonoChannels > 16))
        failInvalid(path + ".ptMultiMonoChannels", "must be in 2...16");
    if (insert.ptMultiMonoUnlinked && !insert.ptMultiMonoChannels)
        failInvalid(path + ".ptMultiMonoUnlinked",
                    "an unlinked multi-mono instance needs ptMultiMonoChannels");
}

void validateInsertFields(const QVXInsert& insert, const std::string& path, bool allowsAnySlot) {
    validateDeclaredChannels(insert, path);
    if (insert.slot < 0 || (!allowsAnySlot && insert.slot > 15))
        failInvalid(path + ".slot", "must be in 0...15");
    if (insert.sourceInstanceID && !hasByteLengthIn(*insert.sourceInstanceID, 1, 4096))
        failInvalid(path + ".sourceInstanceID", "must be non-empty and at most 4096 UTF-8 bytes");
    if (insert.wetUnreadable && insert.wet)
        failInvalid(path + ".wetUnreadable", "an unreadable wet cannot also declare a value");
    if (insert.wet && !isFinite(*insert.wet))
        failInvalid(path + ".wet", "must be finite");
    if (insert.sourceEndpoint)
        validateSourceEndpoint(*insert.sourceEndpoint, path);
    if (insert.ptxSourceObservation && !isConsistentObservation(insert))
        failInvalid(path + ".ptxSourceObservation",
                    "malformed or inconsistent PTX source observation");
    if (insert.ptxSourceObservationIssue && !isConsistentIssue(insert))
        failInvalid(path + ".ptxSourceObservationIssue",
                    "conflicts with the PTX source observation");
    for (std::size_t k = 0; k < insert.params.size(); ++k)
        validateParam(insert.params[k], elementPath(path + ".params", k));
}

}  // namespace mavrelund::QVXModelValidation
