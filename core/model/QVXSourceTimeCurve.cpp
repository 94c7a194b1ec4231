#include "core/model/QVXSourceTimeCurve.hpp"

#include "core/model/QVXKeyedReading.hpp"

namespace mavrelund {

template <>
QVXSourceTimeCurve decodeKeyed<QVXSourceTimeCurve>(const JSONValue& value,
                                                   const std::string& path) {
    return QVXKeyedReading::decodeFields<QVXSourceTimeCurve>(value, path);
}

}  // namespace mavrelund
