#pragma once

// What happens to one automation lane of a plug-in occurrence, and the value plans by which
// a lane is converted. PluginDecision names these PluginDecision::LaneDecision,
// PluginDecision::LanePlan and PluginDecision::AAXLanePlan.

#include "catalog/decision/PluginReason.hpp"
#include "catalog/mappings/PluginRelationTable.hpp"
#include "catalog/transforms/PluginOutOfRangePolicy.hpp"
#include "catalog/transforms/PluginValueTransform.hpp"
#include "catalog/vendor/PTXAAXParameterDeclaration.hpp"
#include "catalog/vendor/VendorChunkPTXRegistry.hpp"
#include "catalog/vendor/WavesPTXRegistry.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mavrelund {

// One plan by which a lane's values are converted onto a target parameter.
struct PluginLanePlan {
    // The target parameter: a native parameter (with its registration index when known) or
    // the host's bypass control.
    struct Target {
        struct Parameter {
            std::uint32_t nativeID = 0;
            std::optional<std::int64_t> registrationIndex;
            bool operator==(const Parameter&) const = default;
        };
        struct HostBypass {
            bool operator==(const HostBypass&) const = default;
        };

        using Value = std::variant<Parameter, HostBypass>;
        Value value;

        Target() : value(Parameter{}) {}
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, Target>)Target(Case&& targetCase)
            : value(std::forward<Case>(targetCase)) {}

        bool operator==(const Target&) const = default;
        std::size_t hashValue() const;
    };

    // How values are converted.
    struct ValueLaw {
        struct Waves {
            WavesPTXRegistry::ParameterKind kind;
            bool operator==(const Waves&) const = default;
        };
        struct VendorChunk {
            PTXAAXParameterDeclaration declaration;
            VendorChunkPTXRegistry::RelationLaw law;
            bool operator==(const VendorChunk&) const = default;
        };
        // A FabFilter Pro-Q stepped parameter.
        struct ProQ {
            std::int64_t steps = 0;
            std::uint32_t parameterCount = 0;
            bool operator==(const ProQ&) const = default;
        };
        // Onto the given discrete target values; compared element by element as doubles, so
        // a NaN never equals.
        struct RawDiscrete {
            std::vector<double> values;
            bool operator==(const RawDiscrete&) const = default;
        };
        struct Saturn {
            PTXAAXParameterDeclaration declaration;
            bool operator==(const Saturn&) const = default;
        };
        struct Declaration {
            PTXAAXParameterDeclaration declaration;
            bool operator==(const Declaration&) const = default;
        };
        // The user's custom transform with its out-of-range policy.
        struct Custom {
            PluginRelationTable::TargetParameter target;
            PluginValueTransform transform;
            PluginOutOfRangePolicy outOfRange = PluginOutOfRangePolicy::blocker;
            bool operator==(const Custom&) const = default;
        };
        struct WavesBypass {
            bool operator==(const WavesBypass&) const = default;
        };
        // The normalised value unchanged.
        struct Normalized {
            bool operator==(const Normalized&) const = default;
        };

        using Value = std::variant<Waves, VendorChunk, ProQ, RawDiscrete, Saturn, Declaration,
                                   Custom, WavesBypass, Normalized>;
        Value value = Normalized{};

        ValueLaw() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, ValueLaw>)ValueLaw(Case&& lawCase)
            : value(std::forward<Case>(lawCase)) {}

        bool operator==(const ValueLaw&) const = default;
    };

    Target target;
    bool stepped = false;
    // The number of steps of the target grid, when known.
    std::optional<std::int64_t> grid;
    // The source values (32-bit float bit patterns) at which a stepped target moves to its
    // next step; absent until a law that knows thresholds sets them.
    std::optional<std::vector<std::uint32_t>> sourceThresholdsFloat32;
    std::string label;
    ValueLaw law;

    bool operator==(const PluginLanePlan&) const = default;
};
MAVRELUND_FIELDS(PluginLanePlan, target, stepped, grid, sourceThresholdsFloat32, label, law)

// A lane converted into an AAX parameter.
struct PluginAAXLanePlan {
    struct Law {
        struct Waves {
            WavesPTXRegistry::ParameterKind kind;
            bool operator==(const Waves&) const = default;
        };
        struct Custom {
            PluginValueTransform transform;
            PluginOutOfRangePolicy outOfRange = PluginOutOfRangePolicy::blocker;
            bool operator==(const Custom&) const = default;
        };

        using Value = std::variant<Waves, Custom>;
        Value value;

        Law() = default;
        template <class Case>
        requires std::is_constructible_v<Value, Case&&> &&
            (!std::is_same_v<std::remove_cvref_t<Case>, Law>)Law(Case&& lawCase)
            : value(std::forward<Case>(lawCase)) {}

        bool operator==(const Law&) const = default;
    };

    PTXAAXParameterDeclaration declaration;
    Law law;

    bool operator==(const PluginAAXLanePlan&) const = default;
};
MAVRELUND_FIELDS(PluginAAXLanePlan, declaration, law)

// The decision for one automation lane.
struct PluginLaneDecision {
    // To the target parameter with this identifier.
    struct Carry {
        std::string parameterID;
        bool operator==(const Carry&) const = default;
    };
    struct Plan {
        PluginLanePlan plan;
        bool operator==(const Plan&) const = default;
    };
    // One plan per mono instance of a multi-mono plug-in, in channel order, or one per VST3
    // output parameter of an AAX discrete output.
    struct Plans {
        std::vector<PluginLanePlan> plans;
        bool operator==(const Plans&) const = default;
    };
    struct Refuse {
        PluginReason reason = PluginReason::laneLawUnproven;
        bool operator==(const Refuse&) const = default;
    };
    struct AAX {
        PluginAAXLanePlan plan;
        bool operator==(const AAX&) const = default;
    };
    // The vendor family's own law carries the lane.
    struct FamilyLaw {
        bool operator==(const FamilyLaw&) const = default;
    };
    // Not written, and nothing is reported for it.
    struct LeftOut {
        bool operator==(const LeftOut&) const = default;
    };

    using Value = std::variant<Carry, Plan, Plans, Refuse, AAX, FamilyLaw, LeftOut>;
    Value value = LeftOut{};

    PluginLaneDecision() = default;
    template <class Case>
    requires std::is_constructible_v<Value, Case&&> &&
        (!std::is_same_v<std::remove_cvref_t<Case>, PluginLaneDecision>)
            PluginLaneDecision(Case&& decisionCase)
        : value(std::forward<Case>(decisionCase)) {}

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    // The decision for the mono instance `channel` (0 for the first) of a multi-mono
    // plug-in: the channel's own plan out of `plans`, the decision itself for channel 0,
    // and a refusal with `laneLawUnproven` for a channel it has nothing for. Left-out and
    // refused lanes stay as they are for every channel.
    PluginLaneDecision channelDecision(std::int64_t channel) const;

    // The plans as a list: one for `plan`, the list of a non-empty `plans`; none otherwise.
    std::optional<std::vector<PluginLanePlan>> planList() const;

    bool operator==(const PluginLaneDecision&) const = default;
};

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::PluginLanePlan::Target> {
    std::size_t operator()(const mavrelund::PluginLanePlan::Target& target) const {
        return target.hashValue();
    }
};
