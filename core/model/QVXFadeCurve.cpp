#include "core/model/QVXFadeCurve.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXKeyedReading.hpp"
#include "platform/json/JSONPath.hpp"

namespace mavrelund {

using QVXKeyedReading::decodeFields;

template <>
QVXFadeSourceCurve decodeKeyed<QVXFadeSourceCurve>(const JSONValue& value,
                                                   const std::string& path) {
    return decodeFields<QVXFadeSourceCurve>(value, path);
}

template <>
QVXTransitionSourceCurves decodeKeyed<QVXTransitionSourceCurves>(const JSONValue& value,
                                                                 const std::string& path) {
    return decodeFields<QVXTransitionSourceCurves>(value, path);
}

template <>
QVXCurveSlot decodeKeyed<QVXCurveSlot>(const JSONValue& value, const std::string& path) {
    return decodeFields<QVXCurveSlot>(value, path);
}

template <>
QVXFadeGeometry decodeKeyed<QVXFadeGeometry>(const JSONValue& value, const std::string& path) {
    return decodeFields<QVXFadeGeometry>(value, path);
}

template <>
QVXFadeGeometry::Point decodeKeyed<QVXFadeGeometry::Point>(const JSONValue& value,
                                                           const std::string& path) {
    return decodeFields<QVXFadeGeometry::Point>(value, path);
}

template <>
QVXCrossfadeCurves decodeKeyed<QVXCrossfadeCurves>(const JSONValue& value,
                                                   const std::string& path) {
    return decodeFields<QVXCrossfadeCurves>(value, path);
}

template <>
QVXFadeCurve decodeKeyed<QVXFadeCurve>(const JSONValue& value, const std::string& path) {
    const JSONObject* object = value.getObject();
    if (object == nullptr)
        throw QVXError::typeMismatch(path, "object");
    const JSONValue* unity = object->find("unity");
    if (unity != nullptr && !unity->isNull()) {
        const bool* flag = unity->getBool();
        if (flag == nullptr)
            throw QVXError::typeMismatch(memberPath(path, "unity"), "boolean");
        if (*flag) {
            // Nothing else is read: the unity curve has no parameters of its own.
            QVXFadeCurve curve;
            curve.unity = true;
            return curve;
        }
    }
    // The other fields as they stand; `unity` is left absent, also when the input said false.
    QVXFadeCurve curve = decodeFields<QVXFadeCurve>(value, path);
    curve.unity.reset();
    return curve;
}

}  // namespace mavrelund
