#include "catalog/preflight/RPPConvertTarget.hpp"

#include "platform/text/TextCase.hpp"

#include <string>

namespace mavrelund {

std::optional<RPPConvertTarget> convertTargetFromPathExtension(std::string_view extension) {
    const std::string lower = Text::lowercased(extension);
    if (lower == "ptx")
        return RPPConvertTarget::ptx;
    if (lower == "cpr")
        return RPPConvertTarget::cpr;
    if (lower == "npr")
        return RPPConvertTarget::npr;
    return std::nullopt;
}

DAWFormat dawFormat(std::optional<RPPConvertTarget> target) {
    if (!target)
        return DAWFormat::ptx;
    switch (*target) {
        case RPPConvertTarget::ptx:
            return DAWFormat::ptx;
        case RPPConvertTarget::cpr:
            return DAWFormat::cpr;
        case RPPConvertTarget::npr:
            return DAWFormat::npr;
    }
    return DAWFormat::ptx;
}

}  // namespace mavrelund
