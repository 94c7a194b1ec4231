#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// The row and variant records of the Brainworx Pro Tools registry: a plug-in decision
// carries the row by which it reads a source state or writes an AAX insert, and the variant
// it chose.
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
