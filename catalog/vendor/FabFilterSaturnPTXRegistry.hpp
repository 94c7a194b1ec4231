#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

// The FabFilter Saturn Pro Tools registry. So far only its row and variant records are
// needed here; the row's REAPER hosts, thresholds and VST3 facts, and the registry's tables
// and lookups come with the registry itself.
struct FabFilterSaturnPTXRegistry {
    struct Variant {
        struct Stem {
            // The channel format the variant is for.
            std::string format;
        };

        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        std::uint8_t sidechain = 0;
        std::string effectName;
        std::string effectID;
        std::optional<Stem> stem;
    };

    struct Row {
        std::string componentClassID;
        std::string manufacturer;
        std::string product;
        std::int64_t parameterCount = 0;
        // The parameter numbers that are counted, and those whose automation law is proven.
        std::set<std::int64_t> countIndices;
        std::set<std::int64_t> automationCountIndices;
        std::vector<PTXAAXParameterDeclaration> declarations;
        std::vector<Variant> variants;
        std::vector<std::int64_t> vst3Widths;
    };
};

}  // namespace mavrelund
