#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// Where a plug-in's class or display name came from.
enum class PluginDisplayNameSource {
    registry,
    vst3Harvest,
    identityLink,
    hostFacts,
    aaxIdentity,
    classIDFragment,
    unnamed,
};
MAVRELUND_ENUM_RAW(PluginDisplayNameSource, {PluginDisplayNameSource::registry, "registry"},
                   {PluginDisplayNameSource::vst3Harvest, "vst3Harvest"},
                   {PluginDisplayNameSource::identityLink, "identityLink"},
                   {PluginDisplayNameSource::hostFacts, "hostFacts"},
                   {PluginDisplayNameSource::aaxIdentity, "aaxIdentity"},
                   {PluginDisplayNameSource::classIDFragment, "classIDFragment"},
                   {PluginDisplayNameSource::unnamed, "unnamed"})

}  // namespace mavrelund
