#include "core/model/QVXSourceTimeCurve.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXReadingForm.hpp"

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

JSONValue finiteNumber(double value) {
    if (!std::isfinite(value))
        throw QVXError::nonFiniteValue();
    return JSONValue(value);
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
    JSONObject object;
    object.set("sourceStartFrame", JSONValue(static_cast<long long>(curve.sourceStartFrame)));
    if (curve.exactSourceStartFrame)
        object.set("exactSourceStartFrame", finiteNumber(*curve.exactSourceStartFrame));
    object.set("positionIsTicks", JSONValue(curve.positionIsTicks));
    JSONArray points;
    points.reserve(curve.points.size());
    for (const QVXSourceTimeCurve::Point& point : curve.points) {
        JSONObject entry;
        entry.set("sourceFrameOffset", JSONValue(static_cast<long long>(point.sourceFrameOffset)));
        entry.set("position", JSONValue(static_cast<long long>(point.position)));
        if (point.exactSourceFrameOffset)
            entry.set("exactSourceFrameOffset", finiteNumber(*point.exactSourceFrameOffset));
        if (point.exactPosition)
            entry.set("exactPosition", finiteNumber(*point.exactPosition));
        points.push_back(std::move(entry));
    }
    object.set("points", std::move(points));
    return object;
}

}  // namespace mavrelund
