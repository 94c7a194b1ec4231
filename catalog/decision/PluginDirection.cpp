#include "catalog/decision/PluginDirection.hpp"

#include "catalog/decision/ConversionDirectionRefusal.hpp"
#include "platform/HashCombine.hpp"

namespace mavrelund {

std::string PluginDirection::description() const {
    return std::string(toRaw(source)) + "->" + std::string(toRaw(target));
}

const std::vector<PluginDirection>& PluginDirection::supported() {
    static const std::vector<PluginDirection> directions = [] {
        std::vector<PluginDirection> list;
        for (const DAWFormat source : allCases<DAWFormat>()) {
            for (const DAWFormat target : allCases<DAWFormat>()) {
                if (!refusal(source, target))
                    list.push_back(PluginDirection{source, target});
            }
        }
        return list;
    }();
    return directions;
}

std::size_t PluginDirection::hashValue() const {
    std::size_t seed = 0;
    hashCombine(seed, toRaw(source));
    hashCombine(seed, toRaw(target));
    return seed;
}

}  // namespace mavrelund
