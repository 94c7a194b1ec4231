#include "core/model/ClipGainBreakpoint.hpp"

#include "core/model/QVXKeyedReading.hpp"

namespace mavrelund {

template <>
ClipGainBreakpoint decodeKeyed<ClipGainBreakpoint>(const JSONValue& value,
                                                   const std::string& path) {
    return QVXKeyedReading::decodeFields<ClipGainBreakpoint>(value, path);
}

}  // namespace mavrelund
