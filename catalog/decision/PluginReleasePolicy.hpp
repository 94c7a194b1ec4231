#pragma once

#include "platform/FieldList.hpp"

namespace mavrelund {

// The switch for plug-in conversion as a whole; when it is off the decision laws refuse
// every occurrence with `pluginConversionDisabled`. On unless a caller switches it off, as
// in the registry view built by default.
struct PluginReleasePolicy {
    bool pluginConversionEnabled = true;

    bool operator==(const PluginReleasePolicy&) const = default;
};
MAVRELUND_FIELDS(PluginReleasePolicy, pluginConversionEnabled)

}  // namespace mavrelund
