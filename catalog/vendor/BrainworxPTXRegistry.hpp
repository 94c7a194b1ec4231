#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// The Brainworx Pro Tools registry. So far only its row and variant records are needed
// here; the row's VST3 facts and the registry's tables and lookups come with the registry
// itself.
struct BrainworxPTXRegistry {
    struct Variant {
        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        std::uint8_t sidechain = 0;
        std::string effectName;
        std::string effectID;
        std::int64_t inputStem = 0;
        std::int64_t outputStem = 0;
    };

    struct Row {
        std::string componentClassID;
        std::string manufacturer;
        std::string product;
        std::vector<PTXAAXParameterDeclaration> declarations;
        std::vector<Variant> variants;
    };
};

}  // namespace mavrelund
