#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Reframes VST2 and Audio Unit states into VST3 states. So far only its row is needed here.
struct NativeAPIStateBridge {
    struct ParameterMapping {
        std::string sourceID;
        std::int64_t sourceIndex = 0;
        std::string targetID;
        std::int64_t targetIndex = 0;
    };

    struct Row {
        std::string componentClassID;
        std::optional<std::string> pluginSubComp;
        std::vector<ParameterMapping> parameters;
    };
};

}  // namespace mavrelund
