#pragma once

#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace mavrelund {

// The row and parameter records of the Waves Pro Tools registry: a plug-in decision carries
// the row by which it reads a source state or writes an AAX insert, and a lane decision the
// kind of its parameter.
struct WavesPTXRegistry {
    // How a Waves parameter value is converted.
    struct ParameterKind {
        struct Stepped {
            std::int64_t aaxCount = 0;
            std::int64_t vst3Denominator = 0;
            std::vector<std::int64_t> aaxIndexByVST3Index;
            bool operator==(const Stepped&) const = default;
        };
        struct Continuous {
            bool operator==(const Continuous&) const = default;
        };

        std::variant<Stepped, Continuous> value = Continuous{};

        bool operator==(const ParameterKind&) const = default;
    };

    struct Parameter {
        // The AAX declaration id.
        std::string aaxID;
        ParameterKind kind;
        bool operator==(const Parameter&) const = default;
    };

    struct Row {
        std::string componentClassID;
        std::string pluginSubComp;
        std::string manufacturer;
        std::string product;
        std::string plugin;
        std::int64_t inputChannels = 0;
        std::int64_t outputChannels = 0;
        // VST3 parameter ID texts by registration index.
        std::vector<std::string> vst3ParameterIDs;
        // Keyed by VST3 parameter ID text.
        std::map<std::string, Parameter> parameters;
        std::vector<PTXAAXParameterDeclaration> declarations;
    };
};

}  // namespace mavrelund
