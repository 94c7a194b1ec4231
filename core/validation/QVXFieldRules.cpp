#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"

#include "platform/EnumRaw.hpp"
#include "platform/text/TextWhitespace.hpp"

#include <cstddef>
#include <cstdint>

namespace mavrelund::QVXModelValidation {

using detail::isGainValue;

namespace {

constexpr const char* kGainReason = "must be finite or the -inf silence sentinel";

template <class Point>
void checkGainLane(const std::optional<std::vector<Point>>& lane, const std::string& path) {
    if (!lane)
        return;
    for (std::size_t i = 0; i < lane->size(); ++i) {
        if (!isGainValue((*lane)[i].dB))
            failInvalid(elementPath(path, i) + "[1]", kGainReason);
    }
}

// Unsigned comparison, so negative values fail as well.
bool isWithin(std::int64_t value, std::uint64_t upper) {
    return static_cast<std::uint64_t>(value) <= upper;
}

}  // namespace

void validateGainDb(double value, const std::string& path) {
    if (!isGainValue(value))
        failInvalid(path, kGainReason);
}

void validateGainLane(const std::optional<std::vector<QVXVolumePoint>>& lane,
                      const std::string& path) {
    checkGainLane(lane, path);
}

void validateGainLane(const std::optional<std::vector<QVXGainBreakpoint>>& lane,
                      const std::string& path) {
    checkGainLane(lane, path);
}

void validateGainLane(const std::optional<std::vector<QVXSurroundPan::LFEPoint>>& lane,
                      const std::string& path) {
    checkGainLane(lane, path);
}

void validateIntegerLane(const std::optional<std::vector<QVXSurroundPan::LanePoint>>& lane,
                         std::string_view name, std::int64_t lower, std::int64_t upper,
                         const std::string& path) {
    if (!lane)
        return;
    for (std::size_t i = 0; i < lane->size(); ++i) {
        const std::int64_t value = (*lane)[i].value;
        if (value < lower || value > upper)
            failInvalid(elementPath(elementPath(memberPath(path, name), i), 1),
                        "must be in " + std::to_string(lower) + "..." + std::to_string(upper));
    }
}

void validatePanLane(const std::optional<std::vector<QVXPanPoint>>& lane, std::string_view name,
                     const std::string& path) {
    if (!lane)
        return;
    for (std::size_t i = 0; i < lane->size(); ++i) {
        const std::int64_t pan = (*lane)[i].pan;
        if (pan < -100 || pan > 100)
            failInvalid(elementPath(elementPath(memberPath(path, name), i), 1),
                        "must be in -100...100");
    }
}

void validateMIDIVolumeValue(double value, const std::string& path) {
    // NaN fails both comparisons.
    if (!(value >= -1.0 && value <= 127.0))
        failInvalid(path, "must be in -1...127");
}

void validateEndpointText(std::string_view text, std::string_view field, std::size_t maximumBytes,
                          const std::string& path) {
    if (text.empty() || text.size() > maximumBytes)
        failInvalid(
            path + ".sourceEndpoint." + std::string(field),
            "must be non-empty and at most " + std::to_string(maximumBytes) + " UTF-8 bytes");
}

bool isPrintableFourCharCode(std::string_view text) {
    return text.size() == 4 && !containsNonPrintableASCII(text);
}

void validatePluginInputEndpoint(const std::optional<QVXPluginInputEndpoint>& endpoint,
                                 const std::string& path) {
    if (!endpoint)
        return;
    const bool valid = !Text::isBlank(endpoint->ownerTrackID) &&
                       !endpoint->insertInstanceID.empty() && isWithin(endpoint->insertSlot, 15) &&
                       isWithin(endpoint->inputIndex, 255);
    if (!valid)
        failInvalid(path, "invalid plug-in input owner, slot, or input index");
}

void validateInactiveAutomation(const std::optional<QVXInactiveAutomation>& inactive,
                                const LanesWithPoints& lanesWithPoints, const std::string& path) {
    if (!inactive)
        return;
    if (inactive->lanes.empty())
        failInvalid(path + ".lanes", "must not be empty");
    for (const QVXAutomationLaneKind kind : inactive->lanes) {
        const auto entry = lanesWithPoints.find(kind);
        if (entry == lanesWithPoints.end() || !entry->second)
            failInvalid(path + ".lanes",
                        "inactive " + std::string(toRaw(kind)) + " lane has no canonical points");
    }
}

}  // namespace mavrelund::QVXModelValidation
