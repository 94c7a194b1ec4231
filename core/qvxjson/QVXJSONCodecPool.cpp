// The pool: pool files and pool clips.

#include "core/qvxjson/QVXJSONCodecPool.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

#include <limits>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_POOL_FILE_KEYS(X) \
    X(path) X(id) X(originalPath) X(name) X(retainedName) X(regions) X(originSeconds) \
    X(durationFrames) X(durationSamples) X(fileFrameCountHint) X(channelMeaning) \
    X(speakerMaskHint) X(channelNamesHint) X(channelsHint) X(channelsHintIsEstimated) \
    X(sampleRateHint) X(bitDepthHint) X(mediaKind) X(availability)
// clang-format on

namespace PoolFileKeys {
enum : std::size_t { MAVRELUND_QVX_POOL_FILE_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_POOL_FILE_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace PoolFileKeys

JSONObject encodeRegion(const QVXPoolFileRegion& region) {
    JSONObject object;
    put(object, "name", toJSON(region.name));
    put(object, "startSamples", toJSON(region.startSamples));
    put(object, "lengthSamples", toJSON(region.lengthSamples));
    put(object, "originSeconds", toJSON(region.originSeconds));
    return object;
}

QVXPoolFileRegion decodeRegion(const JSONObject& object) {
    QVXPoolFileRegion region;
    region.name = readStringOr(object.find("name"), "");
    region.startSamples = toDouble(object.find("startSamples")).value_or(0);
    region.lengthSamples = toDouble(object.find("lengthSamples")).value_or(0);
    region.originSeconds = toDouble(object.find("originSeconds")).value_or(0);
    return region;
}

JSONObject encodeStringMap(const std::map<std::string, std::string>& entries) {
    JSONObject object;
    object.reserve(entries.size());
    for (const auto& [key, value] : entries)
        put(object, key, toJSON(value));
    return object;
}

}  // namespace

JSONObject encodePoolFile(const QVXPoolFile& file) {
    JSONObject object;
    put(object, "path", toJSON(file.path));
    putIf(object, "id", file.id);
    putIf(object, "originalPath", file.originalPath);
    putIf(object, "name", file.name);
    putIf(object, "retainedName", file.retainedName);
    putIf(object, "durationFrames", file.durationFrames);
    putIf(object, "durationSamples", file.durationSamples);
    putIf(object, "fileFrameCountHint", file.fileFrameCountHint);
    putIf(object, "channelsHint", file.channelsHint);
    putIf(object, "sampleRateHint", file.sampleRateHint);
    putIf(object, "bitDepthHint", file.bitDepthHint);
    if (file.speakerMaskHint)
        put(object, "speakerMaskHint", toJSON(static_cast<std::int64_t>(*file.speakerMaskHint)));
    putIf(object, "channelMeaning", file.channelMeaning);
    if (file.channelNamesHint)
        put(object, "channelNamesHint", toJSON(*file.channelNamesHint));
    putIfTrue(object, "channelsHintIsEstimated", file.channelsHintIsEstimated);
    if (file.declaredKind != QVXMediaKind::unknown)
        put(object, "mediaKind", toJSON(file.declaredKind));
    if (file.declaredAvailability != QVXMediaAvailability::unknown)
        put(object, "availability", toJSON(file.declaredAvailability));
    if (!file.regions.empty()) {
        JSONArray regions;
        regions.reserve(file.regions.size());
        for (const QVXPoolFileRegion& region : file.regions)
            regions.emplace_back(encodeRegion(region));
        put(object, "regions", std::move(regions));
    }
    putIf(object, "originSeconds", file.originSeconds);
    return object;
}

QVXPoolFile decodePoolFile(const JSONObject& object) {
    namespace K = PoolFileKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);
    QVXPoolFile file;
    file.path = readStringOr(m[K::path], "");
    file.id = readOptionalString(m[K::id]);
    file.originalPath = readOptionalString(m[K::originalPath]);
    file.name = readOptionalString(m[K::name]);
    file.retainedName = readOptionalString(m[K::retainedName]);
    const std::span<const JSONValue> regions = readObjectArray(m[K::regions]);
    file.regions.reserve(regions.size());
    for (const JSONValue& element : regions)
        file.regions.push_back(decodeRegion(*element.getObject()));
    file.originSeconds = toDouble(m[K::originSeconds]);
    file.durationFrames = toInt64(m[K::durationFrames]);
    file.durationSamples = toInt64(m[K::durationSamples]);
    file.fileFrameCountHint = toInt64(m[K::fileFrameCountHint]);
    file.channelMeaning = readRaw<QVXAudioChannelMeaning>(m[K::channelMeaning]);
    if (const std::optional<std::int64_t> mask = toInt64(m[K::speakerMaskHint]);
        mask && *mask >= 0 && *mask <= std::numeric_limits<std::uint32_t>::max()) {
        file.speakerMaskHint = static_cast<std::uint32_t>(*mask);
    }
    file.channelNamesHint = readStringList(m[K::channelNamesHint]);
    file.channelsHint = toInt64(m[K::channelsHint]);
    file.channelsHintIsEstimated = readBool(m[K::channelsHintIsEstimated], false);
    file.sampleRateHint = toInt64(m[K::sampleRateHint]);
    file.bitDepthHint = toInt64(m[K::bitDepthHint]);
    // Only the two known cases are read; "unknown" is what absence already says.
    const std::optional<QVXMediaKind> kind = readRaw<QVXMediaKind>(m[K::mediaKind]);
    file.declaredKind = kind.value_or(QVXMediaKind::unknown);
    const auto availability = readRaw<QVXMediaAvailability>(m[K::availability]);
    file.declaredAvailability = availability.value_or(QVXMediaAvailability::unknown);
    return file;
}

namespace detail {

namespace {

JSONObject encodePoolClip(const QVXPoolClip& clip, Context& context) {
    JSONObject object;
    put(object, "id", toJSON(clip.id));
    put(object, "name", toJSON(clip.name));
    put(object, "clip", encodeClip(clip.clip, context));
    if (clip.midi)
        put(object, "midi", encodeMIDIClip(*clip.midi));
    if (!clip.provenance.empty())
        put(object, "provenance", encodeStringMap(clip.provenance));
    return object;
}

void decodePoolClip(const JSONObject& object, QVXPoolClip& clip, Context& context) {
    clip.id = readStringOr(object.find("id"), "");
    clip.name = readStringOr(object.find("name"), "");
    const JSONValue* clipValue = object.find("clip");
    if (clipValue != nullptr && clipValue->isObject())
        decodeClip(*clipValue->getObject(), clip.clip, context);
    else
        decodeClip(JSONObject(), clip.clip, context);
    if (const JSONValue* midi = object.find("midi"); midi && midi->isObject())
        clip.midi = decodeMIDIClip(*midi->getObject());
    clip.provenance =
        readStringMap(object.find("provenance")).value_or(std::map<std::string, std::string>{});
}

}  // namespace

void encodeSessionPool(const QVXSession& session, JSONObject& object, Context& context) {
    if (!session.poolFiles.empty()) {
        JSONArray files;
        files.reserve(session.poolFiles.size());
        for (const QVXPoolFile& file : session.poolFiles)
            files.emplace_back(encodePoolFile(file));
        put(object, "poolFiles", std::move(files));
    }
    if (!session.poolClips.empty()) {
        JSONArray clips;
        clips.reserve(session.poolClips.size());
        for (const QVXPoolClip& clip : session.poolClips)
            clips.emplace_back(encodePoolClip(clip, context));
        put(object, "poolClips", std::move(clips));
    }
}

void decodeSessionPool(const SessionMembers& members, QVXSession& session, Context& context) {
    const std::span<const JSONValue> files = readObjectArray(members[SessionKeys::poolFiles]);
    session.poolFiles.clear();
    session.poolFiles.reserve(files.size());
    for (const JSONValue& element : files)
        session.poolFiles.push_back(decodePoolFile(*element.getObject()));
    const std::span<const JSONValue> clips = readObjectArray(members[SessionKeys::poolClips]);
    session.poolClips.clear();
    session.poolClips.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i)
        decodePoolClip(*clips[i].getObject(), session.poolClips[i], context);
}

void appendPoolFile(const JSONObject& element, QVXSession& session, Context&) {
    session.poolFiles.push_back(decodePoolFile(element));
}

void appendPoolClip(const JSONObject& element, QVXSession& session, Context& context) {
    decodePoolClip(element, session.poolClips.emplace_back(), context);
}

}  // namespace detail

JSONObject encodePoolClip(const QVXPoolClip& clip) {
    detail::Context context;
    return detail::encodePoolClip(clip, context);
}

QVXPoolClip decodePoolClip(const JSONObject& object) {
    detail::Context context;
    QVXPoolClip clip;
    detail::decodePoolClip(object, clip, context);
    return clip;
}

}  // namespace mavrelund::QVXJSONCodec
