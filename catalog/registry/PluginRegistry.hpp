#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// The built-in plug-in registry's classes of reasons: every plug-in reason names one (see
// `reasonClass`), and the class says what the reason concerns.
struct PluginRegistry {
    // What a plug-in reason is about: the plug-in class, its channel and bus layout, one
    // occurrence, one automation lane, or information that does not stop the plug-in.
    enum class ReasonClass { class_, layout, occurrence, lane, notice };
};
MAVRELUND_ENUM_RAW(PluginRegistry::ReasonClass, {PluginRegistry::ReasonClass::class_, "class"},
                   {PluginRegistry::ReasonClass::layout, "layout"},
                   {PluginRegistry::ReasonClass::occurrence, "occurrence"},
                   {PluginRegistry::ReasonClass::lane, "lane"},
                   {PluginRegistry::ReasonClass::notice, "notice"})

}  // namespace mavrelund
