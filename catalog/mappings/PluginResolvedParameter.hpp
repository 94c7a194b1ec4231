#pragma once

#include "catalog/mappings/PluginRelationTable.hpp"
#include "catalog/transforms/PluginOutOfRangePolicy.hpp"
#include "catalog/transforms/PluginValueTransform.hpp"

#include <string>
#include <variant>

namespace mavrelund {

// The resolved custom mapping of one source parameter.
struct PluginResolvedParameter {
    struct Mapped {
        PluginRelationTable::TargetParameter target;
        PluginValueTransform transform;
        PluginOutOfRangePolicy outOfRange = PluginOutOfRangePolicy::blocker;
        bool operator==(const Mapped&) const = default;
    };
    struct Unmapped {
        std::string reason;
        bool operator==(const Unmapped&) const = default;
    };
    struct Invalid {
        std::string detail;
        bool operator==(const Invalid&) const = default;
    };

    std::variant<Mapped, Unmapped, Invalid> value = Unmapped{};

    bool operator==(const PluginResolvedParameter&) const = default;
};

}  // namespace mavrelund
