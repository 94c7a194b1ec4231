// Video clips and the session's video format.

#include "core/qvxjson/QVXJSONCodecVideo.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecBytes.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_VIDEO_CLIP_KEYS(X) \
    X(trackID) X(trackName) X(sourceFile) X(sourcePoolID) X(timelineStartFrames) \
    X(timelineStartSamples) X(sourceInFrames) X(sourceInSamples) X(durationFrames) \
    X(durationSamples) X(playlistName) X(absolutePath) X(itemProperties)
// clang-format on

namespace VideoClipKeys {
enum : std::size_t { MAVRELUND_QVX_VIDEO_CLIP_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_VIDEO_CLIP_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace VideoClipKeys

JSONObject encodeItemProperties(const QVXVideoItemProperties& properties) {
    JSONObject object;
    put(object, "loop", toJSON(properties.loop));
    JSONArray fades;
    fades.reserve(properties.fades.size());
    for (const QVXFade& fade : properties.fades)
        fades.emplace_back(encodeFade(fade));
    put(object, "fades", std::move(fades));
    putIf(object, "rppFadeInFields", properties.rppFadeInFields);
    putIf(object, "rppFadeOutFields", properties.rppFadeOutFields);
    putIf(object, "rppFadeNewParameters", properties.rppFadeNewParameters);
    return object;
}

QVXVideoItemProperties decodeItemProperties(const JSONObject& object) {
    QVXVideoItemProperties properties;
    properties.loop = readStrictBool(object.find("loop")).value_or(false);
    const std::span<const JSONValue> fades = readObjectArray(object.find("fades"));
    properties.fades.resize(fades.size());
    for (std::size_t i = 0; i < fades.size(); ++i)
        detail::decodeFade(*fades[i].getObject(), properties.fades[i]);
    properties.rppFadeInFields = readNumberList(object.find("rppFadeInFields"));
    properties.rppFadeOutFields = readNumberList(object.find("rppFadeOutFields"));
    properties.rppFadeNewParameters = readStrictBool(object.find("rppFadeNewParameters"));
    return properties;
}

}  // namespace

JSONObject encodeVideoClip(const QVXVideoClip& clip) {
    JSONObject object;
    put(object, "trackID", toJSON(clip.trackID));
    put(object, "trackName", toJSON(clip.trackName));
    put(object, "sourceFile", toJSON(clip.sourceFile));
    putIf(object, "sourcePoolID", clip.sourcePoolID);
    put(object, "timelineStartFrames", toJSON(clip.timelineStartFrames));
    put(object, "timelineStartSamples", toJSON(clip.timelineStartSamples));
    put(object, "sourceInFrames", toJSON(clip.sourceInFrames));
    put(object, "sourceInSamples", toJSON(clip.sourceInSamples));
    put(object, "durationFrames", toJSON(clip.durationFrames));
    put(object, "durationSamples", toJSON(clip.durationSamples));
    putIf(object, "playlistName", clip.playlistName);
    putIf(object, "absolutePath", clip.absolutePath);
    if (clip.itemProperties)
        put(object, "itemProperties", encodeItemProperties(*clip.itemProperties));
    return object;
}

QVXVideoClip decodeVideoClip(const JSONObject& object) {
    namespace K = VideoClipKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);
    QVXVideoClip clip;
    clip.trackID = readStringOr(m[K::trackID], "");
    clip.trackName = readStringOr(m[K::trackName], "");
    clip.sourceFile = readStringOr(m[K::sourceFile], "");
    clip.sourcePoolID = readOptionalString(m[K::sourcePoolID]);
    clip.timelineStartFrames = toInt64(m[K::timelineStartFrames]).value_or(0);
    clip.timelineStartSamples = toInt64(m[K::timelineStartSamples]).value_or(0);
    clip.sourceInFrames = toInt64(m[K::sourceInFrames]).value_or(0);
    clip.sourceInSamples = toInt64(m[K::sourceInSamples]).value_or(0);
    clip.durationFrames = toInt64(m[K::durationFrames]).value_or(0);
    clip.durationSamples = toInt64(m[K::durationSamples]).value_or(0);
    clip.playlistName = readOptionalString(m[K::playlistName]);
    clip.absolutePath = readOptionalString(m[K::absolutePath]);
    if (const JSONValue* properties = m[K::itemProperties]; properties && properties->isObject())
        clip.itemProperties = decodeItemProperties(*properties->getObject());
    return clip;
}

std::vector<QVXVideoClip> decodeVideoClips(std::span<const JSONValue> objects) {
    std::vector<QVXVideoClip> clips;
    clips.reserve(objects.size());
    for (const JSONValue& element : objects) {
        if (const JSONObject* object = element.getObject())
            clips.push_back(decodeVideoClip(*object));
    }
    return clips;
}

JSONObject encodeVideoFormat(const QVXVideoFormat& format) {
    JSONObject object;
    put(object, "width", toJSON(format.width));
    put(object, "height", toJSON(format.height));
    put(object, "num", toJSON(format.numerator));
    put(object, "den", toJSON(format.denominator));
    putIf(object, "sourceCodec", format.sourceCodec);
    if (format.sourceState)
        put(object, "sourceState", bytesToJSON(*format.sourceState));
    return object;
}

QVXVideoFormat decodeVideoFormat(const JSONObject& object) {
    QVXVideoFormat format;
    format.width = toInt64(object.find("width")).value_or(0);
    format.height = toInt64(object.find("height")).value_or(0);
    format.numerator = toInt64(object.find("num")).value_or(0);
    format.denominator = toInt64(object.find("den")).value_or(0);
    format.sourceCodec = readOptionalString(object.find("sourceCodec"));
    format.sourceState = readBase64(object.find("sourceState"));
    return format;
}

namespace detail {

void encodeSessionVideo(const QVXSession& session, JSONObject& object, Context&) {
    if (!session.videoClips.empty()) {
        JSONArray clips;
        clips.reserve(session.videoClips.size());
        for (const QVXVideoClip& clip : session.videoClips)
            clips.emplace_back(encodeVideoClip(clip));
        put(object, "videoClips", std::move(clips));
    }
    if (session.videoFormat)
        put(object, "videoFormat", encodeVideoFormat(*session.videoFormat));
}

void decodeSessionVideo(const SessionMembers& members, QVXSession& session, Context&) {
    session.videoClips = decodeVideoClips(readObjectArray(members[SessionKeys::videoClips]));
    const JSONValue* format = members[SessionKeys::videoFormat];
    if (format != nullptr && format->isObject())
        session.videoFormat = decodeVideoFormat(*format->getObject());
    else
        session.videoFormat.reset();
}

void appendVideoClip(const JSONObject& element, QVXSession& session, Context&) {
    session.videoClips.push_back(decodeVideoClip(element));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
