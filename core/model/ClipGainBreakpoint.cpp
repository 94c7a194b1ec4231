#include "core/model/ClipGainBreakpoint.hpp"

#include "core/model/QVXReadingForm.hpp"

namespace mavrelund {

template <>
ClipGainBreakpoint decodeKeyed<ClipGainBreakpoint>(const JSONValue& value,
                                                   const std::string& path) {
    namespace Form = QVXReadingForm;
    const JSONObject& members = Form::object(value, path);
    ClipGainBreakpoint point;
    point.positionSamples = Form::requiredMember(members, "positionSamples", path, Form::integer);
    point.db = Form::requiredMember(members, "db", path, Form::number);
    return point;
}

}  // namespace mavrelund
