#include "core/model/QVXReadTrackInfo.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXReadingForm.hpp"

namespace mavrelund {
namespace {

QVXTimebaseMode readTimebaseMode(const JSONValue& value, const std::string& path) {
    const std::string text = QVXReadingForm::string(value, path);
    if (const std::optional<QVXTimebaseMode> mode = fromRaw<QVXTimebaseMode>(text))
        return *mode;
    throw QVXError::invalidValue(
        path, "must be inherit, time, beatsPositionLengthRate, or beatsPositionOnly");
}

}  // namespace

QVXReadTrackInfo QVXReadTrackInfo::fromJSON(const JSONValue& json, const std::string& path) {
    using namespace QVXReadingForm;
    const JSONObject& members = object(json, path);
    QVXReadTrackInfo info;
    info.type = optionalMember(members, "type", path, QVXReadingForm::string);
    info.format = optionalMember(members, "format", path, QVXReadingForm::string);
    info.isTickBased = optionalMember(members, "isTickBased", path, boolean);
    info.timebaseMode = optionalMember(members, "timebaseMode", path, readTimebaseMode);
    return info;
}

}  // namespace mavrelund
