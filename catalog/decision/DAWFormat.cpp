#include "catalog/decision/DAWFormat.hpp"

namespace mavrelund {

PluginTarget target(DAWFormat format) {
    switch (format) {
        case DAWFormat::ptx:
            return PluginTarget::proTools;
        case DAWFormat::rpp:
            return PluginTarget::reaper;
        case DAWFormat::cpr:
        case DAWFormat::npr:
            return PluginTarget::steinberg;
    }
    return PluginTarget::proTools;
}

std::vector<DAWFormat> formats(PluginTarget family) {
    std::vector<DAWFormat> list;
    for (const DAWFormat format : allCases<DAWFormat>()) {
        if (target(format) == family)
            list.push_back(format);
    }
    return list;
}

std::string_view displayName(PluginTarget target) {
    switch (target) {
        case PluginTarget::proTools:
            return "Pro Tools";
        case PluginTarget::reaper:
            return "REAPER";
        case PluginTarget::steinberg:
            return "Cubase / Nuendo";
    }
    return {};
}

std::set<UserPlugin::API> hostedAPIs(PluginTarget target) {
    switch (target) {
        case PluginTarget::proTools:
            return {UserPlugin::API::aax};
        case PluginTarget::reaper:
            return {UserPlugin::API::vst3, UserPlugin::API::vst2, UserPlugin::API::au};
        case PluginTarget::steinberg:
            return {UserPlugin::API::vst3, UserPlugin::API::vst2};
    }
    return {};
}

}  // namespace mavrelund
