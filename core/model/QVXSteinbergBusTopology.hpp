#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// The bus topology of a Cubase/Nuendo insert's VST3 plug-in, as speaker arrangements.
struct QVXSteinbergBusTopology {
    // One speaker arrangement per main bus.
    std::vector<std::uint64_t> mainInputSpeakers;
    std::vector<std::uint64_t> mainOutputSpeakers;
    // Present exactly when the plug-in has side-chain inputs.
    std::optional<std::vector<std::uint64_t>> sidechainInputSpeakers;
    bool eventInput = false;

    bool operator==(const QVXSteinbergBusTopology&) const = default;
};
MAVRELUND_FIELDS(QVXSteinbergBusTopology, mainInputSpeakers, mainOutputSpeakers,
                 sidechainInputSpeakers, eventInput)

}  // namespace mavrelund
