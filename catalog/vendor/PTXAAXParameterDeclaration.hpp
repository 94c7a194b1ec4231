#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>

namespace mavrelund {

// The declaration of one AAX parameter.
struct PTXAAXParameterDeclaration {
    std::string id;
    std::string name;
    std::uint32_t recordIndex = 0;
    // The parameter is the plug-in's host bypass.
    bool hostBypassRole = false;
    bool continuous = false;
    bool automatable = false;
    // The number of discrete values.
    std::uint32_t valueCount = 0;

    bool operator==(const PTXAAXParameterDeclaration&) const = default;
};
MAVRELUND_FIELDS(PTXAAXParameterDeclaration, id, name, recordIndex, hostBypassRole, continuous,
                 automatable, valueCount)

}  // namespace mavrelund
