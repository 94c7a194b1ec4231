#pragma once

#include <variant>

namespace mavrelund {

// A source-to-target parameter value transform, by its kind: through display values, by
// steps, through points, unchanged or inverted. Lane decisions carry and compare a
// transform by its kind alone.
struct PluginValueTransform {
    struct Display {
        bool operator==(const Display&) const = default;
    };
    struct Steps {
        bool operator==(const Steps&) const = default;
    };
    struct Points {
        bool operator==(const Points&) const = default;
    };
    struct Identity {
        bool operator==(const Identity&) const = default;
    };
    struct Invert {
        bool operator==(const Invert&) const = default;
    };

    std::variant<Display, Steps, Points, Identity, Invert> value = Identity{};

    bool operator==(const PluginValueTransform&) const = default;
};

}  // namespace mavrelund
