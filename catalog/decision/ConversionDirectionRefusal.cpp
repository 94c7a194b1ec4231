#include "catalog/decision/ConversionDirectionRefusal.hpp"

#include <string>

namespace mavrelund {

std::string_view message(ConversionDirectionRefusal refusal) {
    switch (refusal) {
        case ConversionDirectionRefusal::sameFormat:
            return "input and output formats must differ";
        case ConversionDirectionRefusal::cubaseNuendo:
            return "Cubase and Nuendo open each other's projects natively; converting between "
                   ".cpr and .npr is not offered";
    }
    return {};
}

std::optional<ConversionDirectionRefusal> refusal(DAWFormat source, DAWFormat targetFormat) {
    if (toRaw(source) == toRaw(targetFormat))
        return ConversionDirectionRefusal::sameFormat;
    if (target(source) != PluginTarget::steinberg)
        return std::nullopt;
    if (target(targetFormat) == PluginTarget::steinberg) {
        return ConversionDirectionRefusal::cubaseNuendo;
    }
    return std::nullopt;
}

ConversionDirectionRefusalError::ConversionDirectionRefusalError(ConversionDirectionRefusal refusal)
    : Error(std::string(message(refusal))), refusal_(refusal) {}

}  // namespace mavrelund
