#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace mavrelund {

// The parameter kinds and target parameters of a plug-in class's relation table: a lane
// decision with the user's custom transform carries the target parameter it writes.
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
