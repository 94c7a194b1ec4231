#include "catalog/instantiation/vst3/VST3TargetFacts.hpp"

#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>

namespace mavrelund {

namespace {

// The reader's integer or unsigned kind, within signed 64 bits.
std::optional<std::int64_t> integer(const CatalogJSON* value) {
    const JSONNumber* number = value ? value->getNumber() : nullptr;
    if (!number || !number->isInteger())
        return std::nullopt;
    return number->asInt64();
}

std::optional<std::int64_t> busWidth(const CatalogJSON* value) {
    const std::optional<std::int64_t> width = integer(value);
    if (!width || (*width != 1 && *width != 2 && *width != 5 && *width != 6))
        return std::nullopt;
    return width;
}

std::optional<std::uint32_t> uint32(const CatalogJSON* value) {
    const std::optional<std::int64_t> id = integer(value);
    if (!id || *id < 0 || *id > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*id);
}

bool hasKeys(const JSONObject& object, std::initializer_list<std::string_view> names) {
    if (object.size() != names.size())
        return false;
    for (const std::string_view name : names) {
        if (!object.contains(name))
            return false;
    }
    return true;
}

// 1 to 64 auxiliary buses, each 1 or 2 channels wide.
std::optional<std::vector<std::int64_t>> auxBuses(const CatalogJSON* value) {
    const JSONArray* buses = value ? value->getArray() : nullptr;
    if (!buses || buses->empty() || buses->size() > 64)
        return std::nullopt;
    std::vector<std::int64_t> widths;
    for (const CatalogJSON& bus : *buses) {
        const std::optional<std::int64_t> width = integer(&bus);
        if (!width || (*width != 1 && *width != 2))
            return std::nullopt;
        widths.push_back(*width);
    }
    return widths;
}

}  // namespace

std::optional<VST3TargetFacts> VST3TargetFacts::decode(const CatalogJSON& value) {
    const JSONObject* object = value.getObject();
    if (!object)
        return std::nullopt;
    const bool plain = hasKeys(*object, {"input", "output", "bypass", "parameters"});
    const bool sidechain =
        hasKeys(*object, {"input", "output", "bypass", "parameters", "sidechain", "midiInput"});
    const bool auxiliary = hasKeys(*object, {"input", "output", "bypass", "parameters", "auxInputs",
                                             "auxOutputs", "stateTrackFormats"});
    if (!plain && !sidechain && !auxiliary)
        return std::nullopt;

    VST3TargetFacts facts;
    const std::optional<std::int64_t> input = busWidth(object->find("input"));
    const std::optional<std::int64_t> output = busWidth(object->find("output"));
    const JSONArray* parameters = object->find("parameters")->getArray();
    const CatalogJSON* bypass = object->find("bypass");
    if (!input || !output || !parameters)
        return std::nullopt;
    facts.inputChannels = *input;
    facts.outputChannels = *output;
    if (!bypass->isNull()) {
        facts.bypassParameterID = uint32(bypass);
        if (!facts.bypassParameterID)
            return std::nullopt;
    }

    std::set<std::uint32_t> ids;
    for (const CatalogJSON& element : *parameters) {
        const JSONObject* parameter = element.getObject();
        if (!parameter || !hasKeys(*parameter, {"id", "steps", "automatable"}))
            return std::nullopt;
        const std::optional<std::uint32_t> id = uint32(parameter->find("id"));
        const std::optional<std::int64_t> steps = integer(parameter->find("steps"));
        const bool* automatable = parameter->find("automatable")->getBool();
        if (!id || !steps || *steps < 0 || !automatable || !ids.insert(*id).second)
            return std::nullopt;
        facts.parameters.push_back(Parameter{*id, *steps, *automatable});
    }
    if (facts.bypassParameterID) {
        bool found = false;
        for (const Parameter& parameter : facts.parameters) {
            found = found || parameter == Parameter{*facts.bypassParameterID, 1, true};
        }
        if (!found)
            return std::nullopt;
    }

    if (sidechain) {
        facts.sidechainChannels = busWidth(object->find("sidechain"));
        const bool* midi = object->find("midiInput")->getBool();
        if (!facts.sidechainChannels || !midi)
            return std::nullopt;
        facts.midiEventInput = *midi;
    }
    if (auxiliary) {
        std::optional<std::vector<std::int64_t>> inputs = auxBuses(object->find("auxInputs"));
        std::optional<std::vector<std::int64_t>> outputs = auxBuses(object->find("auxOutputs"));
        const JSONObject* formats = object->find("stateTrackFormats")->getObject();
        if (!inputs || !outputs || !formats || formats->empty())
            return std::nullopt;
        for (const auto& [name, format] : *formats) {
            const std::string* text = format.getString();
            if (name.empty() || !text || text->empty())
                return std::nullopt;
            facts.stateTrackFormats.emplace(name, *text);
        }
        facts.auxInputChannels = std::move(*inputs);
        facts.auxOutputChannels = std::move(*outputs);
    }
    return facts;
}

}  // namespace mavrelund
