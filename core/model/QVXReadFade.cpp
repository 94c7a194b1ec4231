#include "core/model/QVXReadFade.hpp"

#include "core/model/QVXFade.hpp"
#include "core/model/QVXReadSpan.hpp"
#include "core/model/QVXReadingForm.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/HashCombine.hpp"

#include <tuple>
#include <unordered_set>

namespace mavrelund {
namespace {

namespace Form = QVXReadingForm;

std::uint64_t crossfadeFlags(const JSONValue& value, const std::string& path) {
    const std::optional<std::uint64_t> flags =
        QVXFade::parseCrossfadeFlags(Form::string(value, path));
    if (!flags)
        throw QVXError::invalidValue(path, "Expected sixteen lowercase hexadecimal digits");
    return *flags;
}

// What makes two clip fades the same read fade: track id, direction, start and duration.
using FadeKey = std::tuple<std::string, std::string, std::int64_t, std::int64_t>;

struct FadeKeyHash {
    std::size_t operator()(const FadeKey& key) const {
        std::size_t seed = 0;
        hashCombine(seed, std::get<0>(key));
        hashCombine(seed, std::get<1>(key));
        hashCombine(seed, std::get<2>(key));
        hashCombine(seed, std::get<3>(key));
        return seed;
    }
};

QVXReadFade readFadeOf(const QVXTrack& track, const QVXNestedClip& clip, const QVXFade& fade) {
    QVXReadFade read;
    read.trackID = track.id;
    read.track = track.name;
    read.region = fade.region;
    read.playlistName = clip.playlistName;
    read.start = fade.start;
    read.duration = fade.duration;
    read.direction = fade.direction;
    read.curveSlope = fade.curveSlope;
    read.shape = fade.shape;
    read.curvature = fade.curvature;
    read.curvatureIsKnown = fade.curvatureIsKnown;
    read.rppFamily = fade.rppFamily;
    read.nativeCurveSlot = fade.nativeCurveSlot;
    read.sourceTransitionCurves = fade.sourceTransitionCurves;
    read.crossfadeMid = fade.crossfadeMid;
    read.crossfadeCurves = fade.crossfadeCurves;
    read.exactDurationSamples = fade.exactDurationSamples;
    read.steinbergCrossfadeFlags = fade.steinbergCrossfadeFlags;
    read.crossfadeForm = fade.crossfadeForm;
    read.presetType = fade.presetType;
    return read;
}

}  // namespace

std::optional<std::int64_t> QVXReadFade::resolvedEnd() const {
    return QVXReadSpan::resolvedEnd(start, end, duration);
}

std::optional<std::int64_t> QVXReadFade::resolvedDuration() const {
    return QVXReadSpan::resolvedDuration(start, end, duration);
}

QVXReadFade QVXReadFade::fromJSON(const JSONValue& value, const std::string& path) {
    const JSONObject& members = Form::object(value, path);
    QVXReadFade fade;
    fade.trackID = Form::requiredMember(members, "trackID", path, Form::string);
    fade.track = Form::requiredMember(members, "track", path, Form::string);
    fade.region = Form::optionalMember(members, "region", path, Form::string);
    fade.playlistName = Form::optionalMember(members, "playlist_name", path, Form::string);
    fade.start = Form::requiredMember(members, "start", path, Form::integer);
    fade.end = Form::optionalMember(members, "end", path, Form::integer);
    fade.duration = Form::optionalMember(members, "duration", path, Form::integer);
    fade.direction = Form::requiredMember(members, "direction", path, Form::string);
    fade.curveSlope = Form::optionalMember(members, "curve_slope", path, Form::string);
    fade.shape = Form::optionalMember(members, "shape", path, Form::number).value_or(0.0);
    const std::optional<double> curvature =
        Form::optionalMember(members, "curvature", path, Form::number);
    fade.curvature = curvature.value_or(0.0);
    fade.curvatureIsKnown = curvature.has_value();
    fade.rppFamily = Form::optionalMember(members, "rpp_family", path, Form::number);
    fade.nativeCurveSlot =
        Form::optionalMember(members, "nativeCurveSlot", path, decodeKeyed<QVXCurveSlot>);
    fade.sourceTransitionCurves = Form::optionalMember(members, "sourceTransitionCurves", path,
                                                       decodeKeyed<QVXTransitionSourceCurves>);
    fade.crossfadeMid = Form::optionalMember(members, "crossfade_mid", path, Form::number);
    fade.crossfadeCurves =
        Form::optionalMember(members, "crossfade_curves", path, decodeKeyed<QVXCrossfadeCurves>);
    fade.steinbergCrossfadeFlags =
        Form::optionalMember(members, "steinberg_crossfade_flags", path, crossfadeFlags);
    fade.exactDurationSamples =
        Form::optionalMember(members, "exact_duration_samples", path, Form::number);
    fade.crossfadeForm = Form::optionalMember(members, "crossfade_form", path, Form::integer);
    fade.presetType = Form::optionalMember(members, "preset_type", path, Form::string);
    return fade;
}

std::vector<QVXReadFade> derivedReadFades(const QVXSession& session) {
    std::vector<QVXReadFade> fades;
    std::unordered_set<FadeKey, FadeKeyHash> seen;
    for (const QVXTrack& track : session.tracks) {
        for (const QVXNestedClip& clip : track.clips) {
            for (const QVXFade& fade : clip.fades) {
                if (seen.emplace(track.id, fade.direction, fade.start, fade.duration).second)
                    fades.push_back(readFadeOf(track, clip, fade));
            }
        }
    }
    return fades;
}

}  // namespace mavrelund
