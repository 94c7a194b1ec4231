#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace mavrelund {

// The relation table of one plug-in class. So far only its parameter kinds and target
// parameters are needed here.
struct PluginRelationTable {
    // The kind of a parameter's value table.
    struct Kind {
        struct Stepped {
            std::int64_t count = 0;
            bool operator==(const Stepped&) const = default;
        };
        struct Continuous {
            bool operator==(const Continuous&) const = default;
        };

        std::variant<Stepped, Continuous> value = Continuous{};

        bool operator==(const Kind&) const = default;
    };

    // A target parameter of a relation table, compared over all its fields. Its optional
    // taper, unit and enumeration labels follow these fields.
    struct TargetParameter {
        std::string id;
        std::string name;
        Kind kind;
        bool automatable = false;
        bool hostBypass = false;

        bool operator==(const TargetParameter&) const = default;
    };
};

}  // namespace mavrelund
