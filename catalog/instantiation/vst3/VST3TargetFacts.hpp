#pragma once

// The harvested facts of one VST3 class that decide how it can be placed in a Cubase or
// Nuendo project: main and auxiliary bus widths, sidechain and event input, parameters and
// the bypass parameter, and the state track formats.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog/store/CatalogJSON.hpp"
#include "platform/EnumRaw.hpp"

namespace mavrelund {

struct VST3TargetFacts {
    struct Parameter {
        std::uint32_t id = 0;
        // 0 for a continuous parameter, 1 for an on/off switch.
        std::int64_t stepCount = 0;
        bool automatable = false;

        bool operator==(const Parameter&) const = default;
    };

    std::int64_t inputChannels = 0;
    std::int64_t outputChannels = 0;
    std::optional<std::uint32_t> bypassParameterID;
    std::vector<Parameter> parameters;
    std::optional<std::int64_t> sidechainChannels;
    bool midiEventInput = false;
    std::vector<std::int64_t> auxInputChannels;
    std::vector<std::int64_t> auxOutputChannels;
    std::map<std::string, std::string> stateTrackFormats;

    bool operator==(const VST3TargetFacts&) const = default;

    // The facts object of a registry or table row, in one of its three member sets (plain,
    // sidechain, auxiliary); none for anything else. Callers name their own failure.
    static std::optional<VST3TargetFacts> decode(const CatalogJSON& value);
};

// Why a class has no usable target facts.
enum class VST3TargetFactsBlocker {
    notHarvested,
    harvestNotOK,
    busGeometryUnharvested,
    sidechainBusDefaultActive,
    busGeometryUnproven,
    parameterListUnproven,
    bypassUnproven,
};
MAVRELUND_ENUM_RAW(VST3TargetFactsBlocker, {VST3TargetFactsBlocker::notHarvested, "notHarvested"},
                   {VST3TargetFactsBlocker::harvestNotOK, "harvestNotOK"},
                   {VST3TargetFactsBlocker::busGeometryUnharvested, "busGeometryUnharvested"},
                   {VST3TargetFactsBlocker::sidechainBusDefaultActive, "sidechainBusDefaultActive"},
                   {VST3TargetFactsBlocker::busGeometryUnproven, "busGeometryUnproven"},
                   {VST3TargetFactsBlocker::parameterListUnproven, "parameterListUnproven"},
                   {VST3TargetFactsBlocker::bypassUnproven, "bypassUnproven"})

}  // namespace mavrelund
