#include <cmath>
#include <limits>

#include "catalog/registry/PluginRegistry.hpp"

namespace mavrelund {

namespace {

// An element of the `integer` or `unsigned` kind within [low, high].
bool integerWithin(const CatalogJSON& value, std::uint64_t low, std::uint64_t high) {
    const JSONNumber* number = value.getNumber();
    if (!number || !number->isInteger())
        return false;
    const std::optional<std::uint64_t> unsignedValue = number->asUInt64();
    return unsignedValue && *unsignedValue >= low && *unsignedValue <= high;
}

bool allWithin(const JSONArray& values, std::uint64_t low, std::uint64_t high) {
    for (const CatalogJSON& value : values) {
        if (!integerWithin(value, low, high))
            return false;
    }
    return true;
}

bool allNamedWithin(const JSONObject& members, std::uint64_t low, std::uint64_t high) {
    for (const auto& [name, value] : members) {
        if (name.empty() || !integerWithin(value, low, high))
            return false;
    }
    return true;
}

constexpr std::uint64_t uint32Max = std::numeric_limits<std::uint32_t>::max();

}  // namespace

bool PluginRegistry::hasProvenMainBusReadback(const std::vector<Evidence>& evidence) {
    for (const Evidence& item : evidence) {
        if (item.kind == "own-api-main-bus-readback" && item.tier == Evidence::Tier::proven)
            return true;
    }
    return false;
}

bool PluginRegistry::allNonZeroUInt32s(const JSONArray& values) {
    return allWithin(values, 1, uint32Max);
}

bool PluginRegistry::allCounts(const JSONArray& values) {
    return allWithin(values, 1, 65536);
}

bool PluginRegistry::allUInt32s(const JSONArray& values) {
    return allWithin(values, 0, uint32Max);
}

bool PluginRegistry::allPositiveNumbers(const JSONObject& members) {
    for (const auto& [name, value] : members) {
        const std::optional<double> number = jsonDouble(&value);
        if (name.empty() || !number || !std::isfinite(*number) || !(*number > 0.0))
            return false;
    }
    return true;
}

bool PluginRegistry::allStepCounts(const JSONObject& members) {
    return allNamedWithin(members, 2, 65536);
}

bool PluginRegistry::allBelowOneFloat32Bits(const JSONObject& members) {
    return allNamedWithin(members, 1, 1065353215);
}

bool PluginRegistry::allMembersOf(const std::vector<std::string>& texts,
                                  const std::set<std::string>& allowed) {
    for (const std::string& text : texts) {
        if (!allowed.contains(text))
            return false;
    }
    return true;
}

std::vector<std::uint32_t> PluginRegistry::integerUInt32s(const JSONArray& values) {
    std::vector<std::uint32_t> kept;
    for (const CatalogJSON& value : values) {
        const JSONNumber* number = value.getNumber();
        if (!number || number->kind() != JSONNumber::Kind::signedInteger)
            continue;
        const std::optional<std::int64_t> integer = number->asInt64();
        if (integer && *integer >= 0 && static_cast<std::uint64_t>(*integer) <= uint32Max)
            kept.push_back(static_cast<std::uint32_t>(*integer));
    }
    return kept;
}

}  // namespace mavrelund
