#include "catalog/registry/PluginRegistry.hpp"

#include "platform/HashCombine.hpp"

namespace mavrelund {

PluginRegistry::ReasonClass reasonClass(PluginRegistry::BlockerReason reason) {
    using Reason = PluginRegistry::BlockerReason;
    switch (reason) {
        case Reason::familyRegistryRow:
            return PluginRegistry::ReasonClass::notice;
        case Reason::trackFormatBeyondSupported:
        case Reason::trackFormatUnsupported:
        case Reason::stemBytesUndetermined:
        case Reason::nativeTypeCollision:
        case Reason::stemUnproven:
        case Reason::sidechainUnproven:
            return PluginRegistry::ReasonClass::layout;
        default:
            return PluginRegistry::ReasonClass::class_;
    }
}

}  // namespace mavrelund

std::size_t std::hash<mavrelund::PluginRegistry::AAXTriple>::operator()(
    const mavrelund::PluginRegistry::AAXTriple& triple) const noexcept {
    std::size_t seed = 0;
    mavrelund::hashCombine(seed, triple.manufacturer);
    mavrelund::hashCombine(seed, triple.product);
    mavrelund::hashCombine(seed, triple.plugin);
    return seed;
}

std::size_t std::hash<mavrelund::PluginRegistry::AUTriple>::operator()(
    const mavrelund::PluginRegistry::AUTriple& triple) const noexcept {
    std::size_t seed = 0;
    mavrelund::hashCombine(seed, triple.type);
    mavrelund::hashCombine(seed, triple.subtype);
    mavrelund::hashCombine(seed, triple.manufacturer);
    return seed;
}
