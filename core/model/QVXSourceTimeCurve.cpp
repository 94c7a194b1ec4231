#include "core/model/QVXSourceTimeCurve.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXReadingForm.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"

#include <cmath>

namespace mavrelund {
namespace {

namespace Form = QVXReadingForm;

QVXSourceTimeCurve::Point decodePoint(const JSONValue& value, const std::string& path) {
    const JSONObject& members = Form::object(value, path);
    QVXSourceTimeCurve::Point point;
    point.sourceFrameOffset =
        Form::requiredMember(members, "sourceFrameOffset", path, Form::integer);
    point.position = Form::requiredMember(members, "position", path, Form::integer);
    point.exactSourceFrameOffset =
        Form::optionalMember(members, "exactSourceFrameOffset", path, Form::number);
    point.exactPosition = Form::optionalMember(members, "exactPosition", path, Form::number);
    return point;
}

}  // namespace

template <>
QVXSourceTimeCurve decodeKeyed<QVXSourceTimeCurve>(const JSONValue& value,
                                                   const std::string& path) {
    const JSONObject& members = Form::object(value, path);
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = Form::requiredMember(members, "sourceStartFrame", path, Form::integer);
    curve.exactSourceStartFrame =
        Form::optionalMember(members, "exactSourceStartFrame", path, Form::number);
    curve.positionIsTicks = Form::requiredMember(members, "positionIsTicks", path, Form::boolean);
    curve.points = Form::requiredMember(members, "points", path,
                                        [](const JSONValue& points, const std::string& at) {
                                            return Form::array(points, at, decodePoint);
                                        });
    return curve;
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
