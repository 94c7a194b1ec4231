#include "core/qvxjson/QVXKeyedEncoding.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"
#include "platform/json/RecordJSON.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {
namespace {

// The keyed forms refuse numbers no document can carry, where the codec hands them on.
void requireFinite(const JSONValue& value) {
    if (const JSONNumber* number = value.getNumber()) {
        if (!std::isfinite(number->asDouble()))
            throw QVXError::nonFiniteValue();
    } else if (const JSONArray* array = value.getArray()) {
        for (const JSONValue& element : *array)
            requireFinite(element);
    } else if (const JSONObject* object = value.getObject()) {
        for (const JSONObject::Member& member : *object)
            requireFinite(member.second);
    }
}

JSONValue finite(JSONValue value) {
    requireFinite(value);
    return value;
}

// The rules of the record walk for the keyed forms that are not the codec's: integers and
// strings as leaves, and a nested record in its own keyed form.
struct KeyedRules {
    template <RecordJSON::OneOf<std::uint8_t, std::int16_t, std::int64_t> T>
    JSONValue encodeLeaf(const T& value) const {
        return JSONValue(JSONNumber(static_cast<std::int64_t>(value)));
    }
    template <RecordJSON::OneOf<std::string> T>
    JSONValue encodeLeaf(const T& value) const {
        return JSONValue(value);
    }
    template <class Record>
    requires requires(const Record& record) { encodeKeyed(record); }
    JSONValue encodeLeaf(const Record& record) const { return encodeKeyed(record); }
};

}  // namespace

// The records that the QVX document carries as objects are written by the codec, so that
// the keyed form and the document form are one.
JSONValue encodeKeyed(const QVXFadeSourceCurve& curve) {
    return finite(QVXJSONCodec::encodeFadeSourceCurve(curve));
}

JSONValue encodeKeyed(const QVXTransitionSourceCurves& curves) {
    return RecordJSON::encodeFields(curves, KeyedRules{});
}

JSONValue encodeKeyed(const QVXFadeCurve& curve) {
    return finite(QVXJSONCodec::encodeFadeCurve(curve));
}

JSONValue encodeKeyed(const QVXCrossfadeCurves& curves) {
    return RecordJSON::encodeFields(curves, KeyedRules{});
}

// The document carries a slot as an array of five integers; its keyed form is an object.
JSONValue encodeKeyed(const QVXCurveSlot& slot) {
    return RecordJSON::encodeFields(slot, KeyedRules{});
}

JSONValue encodeKeyed(const QVXSourceTimeCurve& curve) {
    // The codec's object; the document hands non-finite numbers on, the keyed form refuses
    // them.
    const auto finite = [](const std::optional<double>& value) {
        return !value || std::isfinite(*value);
    };
    bool allFinite = finite(curve.exactSourceStartFrame);
    for (const QVXSourceTimeCurve::Point& point : curve.points)
        allFinite =
            allFinite && finite(point.exactSourceFrameOffset) && finite(point.exactPosition);
    if (!allFinite)
        throw QVXError::nonFiniteValue();
    return QVXJSONCodec::encodeSourceTimeCurve(curve);
}

}  // namespace mavrelund
