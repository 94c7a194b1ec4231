// The Cubase/Nuendo source facts of an insert, with its automation as exact bit receipts.

#include "core/qvxshape/QVXWireShapeRules.hpp"
#include "platform/text/Base64.hpp"

#include <bit>
#include <cmath>
#include <set>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::int64_t uint32Max = 4294967295;
constexpr std::int64_t parameterIDMax = 4294963094;  // 0xFFFFEF96
constexpr std::size_t maxLanes = 4096;
constexpr std::size_t pointBudget = 1000000;

std::uint64_t readBigEndian(const Bytes& bytes, std::size_t offset, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < count; ++k)
        value = (value << 8) | bytes[offset + k];
    return value;
}

bool isSecondsBasis(const Bytes& bytes) {
    static constexpr std::uint8_t seconds[16] = {0,    0,    0, 0, 0, 0, 0, 1,
                                                 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    return bytes.size() == 16 && std::equal(bytes.begin(), bytes.end(), seconds);
}

bool isPPQ480Basis(const Bytes& bytes) {
    if (bytes.size() != 24)
        return false;
    if (readBigEndian(bytes, 0, 8) != 0 || readBigEndian(bytes, 8, 4) != 0 ||
        readBigEndian(bytes, 16, 4) != 0) {
        return false;
    }
    const std::uint64_t a = readBigEndian(bytes, 12, 4);
    const std::uint64_t b = readBigEndian(bytes, 20, 4);
    return a != 0 && b != 0 && a != b;
}

// Parses an upper-case hexadecimal bit receipt of exactly `digits` characters. A leading "+"
// or "-" takes one of the characters; "-" admits only zero.
std::optional<std::uint64_t> parseBits(std::string_view text, std::size_t digits) {
    if (text.size() != digits)
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty())
            return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = (value << 4) | digit;
    }
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

double checkAutomationPoint(const JSONValue& value, const WirePath& path,
                            std::optional<double> previous) {
    const JSONObject& point = requireObject(&value, path);
    const std::string& positionText =
        *checkStringValue(find(point, "positionBits"), memberPath(path, "positionBits"), true);
    const std::string& valueText =
        *checkStringValue(find(point, "valueBits"), memberPath(path, "valueBits"), true);
    static constexpr const char* receipts = "exact IEEE bit receipts required";
    if (point.size() != 2)
        failValue(path, receipts);
    const std::optional<std::uint64_t> positionBits = parseBits(positionText, 16);
    if (!positionBits)
        failValue(path, receipts);
    const std::optional<std::uint64_t> valueBits = parseBits(valueText, 8);
    if (!valueBits)
        failValue(path, receipts);
    const double position = std::bit_cast<double>(*positionBits);
    const float normalized = std::bit_cast<float>(static_cast<std::uint32_t>(*valueBits));
    if (!std::isfinite(position) || !std::isfinite(normalized) || normalized < 0.0f ||
        normalized > 1.0f || (previous && position < *previous)) {
        failValue(path, "finite ordered normalized point required");
    }
    return position;
}

void checkAutomationLane(const JSONValue& value, const WirePath& path,
                         std::set<std::int64_t>& seenParameters, std::size_t& pointsUsed) {
    const JSONObject& lane = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    const std::int64_t parameter =
        *checkInteger(find(lane, "parameterID"), at("parameterID"), true);
    if (parameter < 0 || parameter > parameterIDMax || !seenParameters.insert(parameter).second)
        failValue(at("parameterID"), "unique UInt32 required");
    checkBoolean(find(lane, "active"), at("active"));
    const std::string& domain = *checkStringValue(find(lane, "timeDomain"), at("timeDomain"), true);
    if (domain != "ppq480" && domain != "seconds")
        failValue(at("timeDomain"), "ppq480 or seconds required");
    const std::string& prefix =
        *checkStringValue(find(lane, "basisPrefix"), at("basisPrefix"), true);
    const std::optional<Bytes> basis = Base64::decode(prefix);
    if (!basis)
        failValue(at("basisPrefix"), "unsupported exact Steinberg basis prefix");
    if (domain == "seconds" ? !isSecondsBasis(*basis) : !isPPQ480Basis(*basis))
        failValue(at("basisPrefix"), "unsupported Steinberg basis structure");
    const JSONArray& points = requireArray(find(lane, "points"), at("points"));
    if (points.empty() || points.size() > pointBudget - pointsUsed)
        failValue(at("points"), "nonempty points within 1000000 aggregate budget required");
    pointsUsed += points.size();
    std::optional<double> previous;
    for (std::size_t index = 0; index < points.size(); ++index)
        previous = checkAutomationPoint(points[index], elementPath(at("points"), index), previous);
}

}  // namespace

void checkSteinbergInsertSource(const JSONValue& value, const WirePath& path) {
    const JSONObject& source = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    checkString(find(source, "instanceIdentifier"), at("instanceIdentifier"), true);
    checkString(find(source, "sourcePluginReceipt"), at("sourcePluginReceipt"), false);
    checkString(find(source, "componentState"), at("componentState"), true);
    checkString(find(source, "controllerState"), at("controllerState"), true);
    const std::int64_t active = *checkInteger(find(source, "activeField"), at("activeField"), true);
    if (active != 0 && active != 1)
        failValue(at("activeField"), "must be 0 or 1");
    if (const auto bypass =
            checkInteger(find(source, "bypassParameterID"), at("bypassParameterID"), false)) {
        if (*bypass < 0 || *bypass > uint32Max)
            failValue(at("bypassParameterID"), "UInt32 required");
    }
    const Value automation = find(source, "automation");
    if (automation == nullptr)
        return;
    const JSONArray& lanes = requireArray(automation, at("automation"));
    if (lanes.size() > maxLanes)
        failValue(at("automation"), "at most 4096 lanes");
    std::set<std::int64_t> seenParameters;
    std::size_t pointsUsed = 0;
    for (std::size_t index = 0; index < lanes.size(); ++index) {
        checkAutomationLane(lanes[index], elementPath(at("automation"), index), seenParameters,
                            pointsUsed);
    }
}

}  // namespace mavrelund::QVXWireShape
