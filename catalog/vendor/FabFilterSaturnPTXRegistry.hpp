#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

// The row and variant records of the FabFilter Saturn Pro Tools registry: a plug-in
// decision carries the row by which it reads a source state or writes an AAX insert or a
// Cubase/Nuendo state, and the variant it chose.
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
