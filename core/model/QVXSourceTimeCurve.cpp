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

}  // namespace mavrelund
