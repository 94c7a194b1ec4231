#pragma once

#include "catalog/decision/PluginReason.hpp"

#include <set>

namespace mavrelund {

// Per target family, the refusal reasons for which a local mapping, learned from the user's
// own samples, may serve an occurrence instead of the official decision. Each set is built
// once on first use and read-only afterwards.
namespace PluginLocalEligibility {

const std::set<PluginReason>& reaperReasons();
const std::set<PluginReason>& steinbergReasons();
const std::set<PluginReason>& proToolsReasons();

}  // namespace PluginLocalEligibility

}  // namespace mavrelund
