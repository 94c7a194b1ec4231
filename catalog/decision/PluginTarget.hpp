#pragma once

#include "catalog/userlayer/UserPlugin.hpp"
#include "platform/EnumRaw.hpp"

#include <set>
#include <string_view>

namespace mavrelund {

// The host family into which a plug-in is placed. Its formats are given by `formats`
// (DAWFormat.hpp).
enum class PluginTarget { proTools, reaper, steinberg };
MAVRELUND_ENUM_RAW(PluginTarget, {PluginTarget::proTools, "proTools"},
                   {PluginTarget::reaper, "reaper"}, {PluginTarget::steinberg, "steinberg"})

// "Pro Tools", "REAPER" or "Cubase / Nuendo".
std::string_view displayName(PluginTarget target);

// The plug-in APIs the family hosts.
std::set<UserPlugin::API> hostedAPIs(PluginTarget target);

}  // namespace mavrelund
