#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// The row record of the bridge that reframes VST2 and Audio Unit states into VST3 states:
// the VST3 class and how the source parameters map onto its parameters. A plug-in decision
// that reads a state this way carries the row.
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
