#pragma once

#include "catalog/decision/DAWFormat.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mavrelund {

// The formats of the session a plug-in comes from and of the one it is written to.
struct PluginDirection {
    DAWFormat source = DAWFormat::ptx;
    DAWFormat target = DAWFormat::ptx;

    // The raw texts joined by "->", for example "ptx->rpp"; used in memo keys, notices and
    // logs.
    std::string description() const;

    // Every pair that is not refused, sources and then targets in DAWFormat order; built
    // once on first use.
    static const std::vector<PluginDirection>& supported();

    bool operator==(const PluginDirection&) const = default;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(PluginDirection, source, target)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::PluginDirection> {
    std::size_t operator()(const mavrelund::PluginDirection& direction) const {
        return direction.hashValue();
    }
};
