#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// The plug-in APIs of the user's own plug-in records, which also name the APIs a target
// host loads (see `hostedAPIs`).
struct UserPlugin {
    enum class API { vst3, au, aax, vst2 };
};
MAVRELUND_ENUM_RAW(UserPlugin::API, {UserPlugin::API::vst3, "vst3"}, {UserPlugin::API::au, "au"},
                   {UserPlugin::API::aax, "aax"}, {UserPlugin::API::vst2, "vst2"})

}  // namespace mavrelund
