#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/PluginRegistryDecoding.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace mavrelund {

using PluginRegistryDecoding::hasExactKeys;

namespace {

std::optional<std::uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// The divisor n − 1 of a step count, without overflowing on the smallest count.
double stepDivisor(std::int64_t count) {
    return count == std::numeric_limits<std::int64_t>::min() ? static_cast<double>(count) - 1.0
                                                             : static_cast<double>(count - 1);
}

// A column value: an integer of either kind, or a number text that parses whole.
std::optional<double> columnValue(const CatalogJSON& value) {
    const JSONNumber* number = value.getNumber();
    if (!number)
        return std::nullopt;
    switch (number->kind()) {
        case JSONNumber::Kind::signedInteger:
        case JSONNumber::Kind::unsignedInteger:
            return number->asDouble();
        case JSONNumber::Kind::floating:
            break;
    }
    if (number->text().empty())
        return number->asDouble();
    return PluginCatalogStrictJSON::parseDouble(number->text());
}

}  // namespace

std::optional<std::int64_t> PluginRegistry::integerValue(const CatalogJSON& value) {
    const JSONNumber* number = value.getNumber();
    if (!number || !number->isInteger())
        return std::nullopt;
    return number->asInt64();
}

bool PluginRegistry::isLowercaseHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool PluginRegistry::isSHA256Hex(std::string_view text) {
    return text.size() == 64 && isLowercaseHex(text);
}

bool PluginRegistry::allValuesAreStrings(const JSONObject& object) {
    for (const auto& member : object) {
        if (!member.second.isString())
            return false;
    }
    return true;
}

std::vector<std::uint32_t> PluginRegistry::decodeCodecVersions(const JSONArray& values) {
    return jsonUInt32s(values);
}

std::uint8_t PluginRegistry::hexByte(std::string_view text, std::size_t offset) {
    if (offset > text.size() || text.size() - offset < 2)
        throw std::logic_error("hex byte read past the end of its text");
    const std::optional<std::uint8_t> high = hexDigit(text[offset]);
    const std::optional<std::uint8_t> low = hexDigit(text[offset + 1]);
    if (!high || !low)
        throw std::logic_error("hex byte read from a non-hex character");
    return static_cast<std::uint8_t>((*high << 4) | *low);
}

Bytes PluginRegistry::hexBytes(std::string_view hex, std::size_t start, std::size_t end,
                               std::size_t step) {
    if (step == 0)
        throw std::logic_error("hex bytes walked with step 0");
    Bytes bytes;
    for (std::size_t offset = start; offset < end;) {
        bytes.push_back(hexByte(hex, offset));
        if (end - offset <= step)
            break;
        offset += step;
    }
    return bytes;
}

std::vector<std::string> PluginRegistry::hexBytes(std::string_view text) {
    std::vector<std::string> pairs;
    pairs.reserve(text.size());
    for (const char c : text) {
        char buffer[3];
        std::snprintf(buffer, sizeof buffer, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        pairs.emplace_back(buffer, 2);
    }
    return pairs;
}

bool PluginRegistry::isValidDiscreteTargetOutput(const CatalogJSON& value) {
    const JSONObject* object = value.getObject();
    if (!object || !hasExactKeys(*object, {"aaxValueCount", "vst3"}))
        return false;
    const std::optional<std::int64_t> count = integerValue(*object->find("aaxValueCount"));
    if (!count || *count < 2 || *count > 65536)
        return false;
    const JSONArray* columns = object->find("vst3")->getArray();
    if (!columns || columns->size() < 2)
        return false;
    for (const CatalogJSON& element : *columns) {
        const JSONObject* column = element.getObject();
        if (!column || !hasExactKeys(*column, {"id", "values"}))
            return false;
        const std::string* id = column->find("id")->getString();
        const JSONArray* values = column->find("values")->getArray();
        if (!id || id->empty() || !values || values->size() != static_cast<std::size_t>(*count))
            return false;
        for (const CatalogJSON& entry : *values) {
            const std::optional<double> normalized = columnValue(entry);
            if (!normalized || !std::isfinite(*normalized) || *normalized < 0.0 ||
                *normalized > 1.0)
                return false;
        }
    }
    return true;
}

std::optional<double> PluginRegistry::jsonDouble(const CatalogJSON* value) {
    const JSONNumber* number = value ? value->getNumber() : nullptr;
    if (!number)
        return std::nullopt;
    if (number->kind() == JSONNumber::Kind::floating && !number->text().empty())
        return PluginCatalogStrictJSON::parseDouble(number->text());
    return number->asDouble();
}

std::vector<std::string> PluginRegistry::jsonStrings(const JSONArray& values) {
    std::vector<std::string> texts;
    for (const CatalogJSON& value : values) {
        if (const std::string* text = value.getString())
            texts.push_back(*text);
    }
    return texts;
}

std::vector<double> PluginRegistry::jsonDoubles(const JSONArray& values) {
    std::vector<double> doubles;
    for (const CatalogJSON& value : values) {
        if (const std::optional<double> converted = jsonDouble(&value))
            doubles.push_back(*converted);
    }
    return doubles;
}

std::vector<std::uint32_t> PluginRegistry::jsonUInt32s(const JSONArray& values) {
    std::vector<std::uint32_t> counts;
    for (const CatalogJSON& value : values) {
        const std::optional<std::int64_t> integer = integerValue(value);
        if (integer && *integer >= 0 && *integer <= std::numeric_limits<std::uint32_t>::max())
            counts.push_back(static_cast<std::uint32_t>(*integer));
    }
    return counts;
}

std::vector<std::string> PluginRegistry::laneTargets(const std::vector<Lane>& lanes) {
    std::vector<std::string> targets;
    targets.reserve(lanes.size());
    for (const Lane& lane : lanes)
        targets.push_back(lane.to);
    return targets;
}

std::optional<PluginRegistry::Lane> PluginRegistry::laneFrom(const std::vector<Lane>& lanes,
                                                             std::string_view from) {
    for (const Lane& lane : lanes) {
        if (lane.from == from)
            return lane;
    }
    return std::nullopt;
}

std::vector<double> PluginRegistry::normalizedSteps(const std::vector<std::int64_t>& values,
                                                    std::int64_t count) {
    std::vector<double> normalized;
    if (values.empty())
        return normalized;
    const double divisor = stepDivisor(count);
    normalized.reserve(values.size());
    for (const std::int64_t value : values)
        normalized.push_back(static_cast<double>(value) / divisor);
    return normalized;
}

bool PluginRegistry::isOnStepGrid(const std::vector<double>& values, std::int64_t count) {
    const double divisor = stepDivisor(count);
    for (const double x : values) {
        if (!std::isfinite(x) || x < 0.0 || x > 1.0)
            return false;
        const double y = x * divisor;
        const double r = std::trunc(y + std::copysign(0.49999999999999994, y));
        if (x != r / divisor)
            return false;
    }
    return true;
}

std::vector<std::string> PluginRegistry::sourceIDs(
    const std::vector<NativeAPIStateBridge::ParameterMapping>& mappings) {
    std::vector<std::string> ids;
    ids.reserve(mappings.size());
    for (const auto& mapping : mappings)
        ids.push_back(mapping.sourceID);
    return ids;
}

}  // namespace mavrelund
