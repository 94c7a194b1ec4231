#include "core/model/QVXReadClip.hpp"

#include "core/model/QVXReadSpan.hpp"
#include "core/model/QVXReadingForm.hpp"

namespace mavrelund {

std::optional<std::int64_t> QVXReadClip::resolvedEnd() const {
    return QVXReadSpan::resolvedEnd(start, end, duration);
}

std::optional<std::int64_t> QVXReadClip::resolvedDuration() const {
    return QVXReadSpan::resolvedDuration(start, end, duration);
}

std::optional<QVXColor> QVXReadClip::clipColor() const {
    if (!clipColorR || !clipColorG || !clipColorB)
        return std::nullopt;
    return QVXColor{*clipColorR, *clipColorG, *clipColorB};
}

QVXReadClip QVXReadClip::fromJSON(const JSONValue& value, const std::string& path) {
    namespace Form = QVXReadingForm;
    const JSONObject& members = Form::object(value, path);
    QVXReadClip clip;
    clip.trackID = Form::requiredMember(members, "trackID", path, Form::string);
    clip.track = Form::requiredMember(members, "track", path, Form::string);
    clip.region = Form::optionalMember(members, "region", path, Form::string);
    clip.start = Form::requiredMember(members, "start", path, Form::integer);
    clip.duration = Form::optionalMember(members, "duration", path, Form::integer);
    clip.end = Form::optionalMember(members, "end", path, Form::integer);
    clip.channelIndex = Form::optionalMember(members, "channel_index", path, Form::integer);
    clip.sourceFile = Form::optionalMember(members, "source_file", path, Form::string);
    clip.sourceIn = Form::optionalMember(members, "source_in", path, Form::integer);
    clip.clipGainDB = Form::optionalMember(members, "clip_gain_db", path, Form::number);
    clip.clipGainBreakpoints = Form::optionalMember(
        members, "clip_gain_breakpoints", path, [](const JSONValue& points, const std::string& at) {
            return Form::array(points, at, decodeKeyed<ClipGainBreakpoint>);
        });
    clip.sourceFileChannel =
        Form::optionalMember(members, "source_file_channel", path, Form::integer);
    clip.muted = Form::optionalMember(members, "muted", path, Form::boolean);
    clip.clipColorR = Form::optionalMember(members, "clip_color_r", path, Form::byte);
    clip.clipColorG = Form::optionalMember(members, "clip_color_g", path, Form::byte);
    clip.clipColorB = Form::optionalMember(members, "clip_color_b", path, Form::byte);
    clip.playlistName = Form::optionalMember(members, "playlistName", path, Form::string);
    clip.playRate = Form::optionalMember(members, "playRate", path, Form::number).value_or(1.0);
    clip.preservePitch =
        Form::optionalMember(members, "preservePitch", path, Form::boolean).value_or(false);
    clip.sourceTimeCurve =
        Form::optionalMember(members, "sourceTimeCurve", path, decodeKeyed<QVXSourceTimeCurve>);
    return clip;
}

}  // namespace mavrelund
