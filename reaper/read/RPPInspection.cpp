#include "reaper/read/RPPInspection.hpp"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/json/JSONPath.hpp"
#include "platform/text/Text.hpp"
#include "reaper/read/ContainerBReader.hpp"

namespace mavrelund {

namespace {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Every record is encoded and decoded through its one field list, so a field added to a
// record reaches its JSON form without a second list to keep in step.
template <class T>
JSONValue encode(const T& value) {
    if constexpr (hasFieldList<T>) {
        JSONObject object;
        forEachField(value, [&object](std::string_view label, const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (IsOptional<Field>::value) {
                if (field)
                    object.set(std::string(label), encode(*field));
            } else {
                object.set(std::string(label), encode(field));
            }
        });
        return object;
    } else if constexpr (IsVector<T>::value) {
        JSONArray array;
        array.reserve(value.size());
        for (const auto& element : value)
            array.push_back(encode(element));
        return array;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return JSONValue(JSONNumber(value));
    } else {
        static_assert(std::is_same_v<T, double>);
        return JSONValue(JSONNumber(value));
    }
}

[[noreturn]] void fail(RPPInspectionDecodeError::Case errorCase, const std::string& path) {
    throw RPPInspectionDecodeError(errorCase, path);
}

template <class T>
void decode(const JSONValue& json, const std::string& path, T& out) {
    using Case = RPPInspectionDecodeError::Case;
    if constexpr (hasFieldList<T>) {
        const JSONObject* object = json.getObject();
        if (object == nullptr)
            fail(Case::notAnObject, path);
        forEachField(out, [&](std::string_view label, auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            const std::string fieldPath = memberPath(path, label);
            const JSONValue* member = object->find(label);
            if constexpr (IsOptional<Field>::value) {
                if (member == nullptr) {
                    field.reset();
                } else {
                    typename Field::value_type inner{};
                    decode(*member, fieldPath, inner);
                    field = std::move(inner);
                }
            } else {
                if (member == nullptr)
                    fail(Case::missingKey, fieldPath);
                decode(*member, fieldPath, field);
            }
        });
    } else if constexpr (IsVector<T>::value) {
        const JSONArray* array = json.getArray();
        if (array == nullptr)
            fail(Case::wrongType, path);
        out.clear();
        out.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            decode((*array)[i], elementPath(path, i), out.emplace_back());
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        const std::string* text = json.getString();
        if (text == nullptr)
            fail(Case::wrongType, path);
        out = *text;
    } else if constexpr (std::is_same_v<T, bool>) {
        const bool* flag = json.getBool();
        if (flag == nullptr)
            fail(Case::wrongType, path);
        out = *flag;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        const JSONNumber* number = json.getNumber();
        const auto integer = number != nullptr ? number->asInt64() : std::nullopt;
        if (!integer)
            fail(Case::wrongType, path);
        out = *integer;
    } else {
        static_assert(std::is_same_v<T, double>);
        const JSONNumber* number = json.getNumber();
        if (number == nullptr)
            fail(Case::wrongType, path);
        out = number->asDouble();
    }
}

template <class T>
T decodeRecord(const JSONValue& json) {
    T record;
    decode(json, "$", record);
    return record;
}

std::string describe(RPPInspectionDecodeError::Case errorCase, const std::string& path) {
    switch (errorCase) {
        case RPPInspectionDecodeError::Case::notAnObject:
            return "Invalid RPP inspection at " + path + ": expected an object";
        case RPPInspectionDecodeError::Case::missingKey:
            return "Invalid RPP inspection at " + path + ": missing";
        case RPPInspectionDecodeError::Case::wrongType:
            return "Invalid RPP inspection at " + path + ": wrong type";
    }
    return {};
}

std::string_view withoutDoubleQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

template <class T>
const T* entry(const std::vector<T>& list, std::size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

std::vector<RPPParameterEnvelopeInspection> parameterEnvelopes(const RPPTrack& track,
                                                               std::int64_t slot) {
    std::vector<RPPParameterEnvelopeInspection> envelopes;
    const auto slotEnvelopes = track.fxParmEnvs.find(slot);
    if (slotEnvelopes == track.fxParmEnvs.end())
        return envelopes;
    const auto slotNames = track.fxParmNames.find(slot);
    // The map is ordered, so the records come out by ascending parameter.
    for (const auto& [parameter, points] : slotEnvelopes->second) {
        RPPParameterEnvelopeInspection envelope;
        envelope.parameterID = parameter;
        if (slotNames != track.fxParmNames.end()) {
            if (const auto name = slotNames->second.find(parameter);
                name != slotNames->second.end()) {
                envelope.name = name->second;
            }
        }
        envelope.points.reserve(points.size());
        for (const RPPEnvPoint& point : points)
            envelope.points.push_back({point.position, point.value, point.shape});
        envelopes.push_back(std::move(envelope));
    }
    return envelopes;
}

void appendInserts(const RPPTrack& track, std::int64_t trackIndex,
                   std::vector<RPPChannelInsertInspection>& inserts) {
    for (std::size_t s = 0; s < track.fxChainPlugins.size(); ++s) {
        RPPChannelInsertInspection insert;
        insert.trackIndex = trackIndex;
        insert.trackName = track.name;
        insert.slot = static_cast<std::int64_t>(s);
        const std::string* caption = entry(track.fxCaptions, s);
        insert.name = caption != nullptr && !caption->empty() ? *caption : track.fxChainPlugins[s];
        if (const std::string* openLine = entry(track.fxOpenLines, s))
            insert.openLine = *openLine;
        if (const RPPFXBypass* bypass = entry(track.fxBypass, s)) {
            insert.bypassed = bypass->bypassed;
            insert.offline = bypass->offline;
        }
        if (const std::string* state = entry(track.fxStates, s))
            insert.encodedStateCharacterCount =
                static_cast<std::int64_t>(Text::graphemeCount(*state));
        insert.parameterEnvelopes = parameterEnvelopes(track, insert.slot);
        inserts.push_back(std::move(insert));
    }
}

}  // namespace

RPPInspectionDecodeError::RPPInspectionDecodeError(Case errorCase, std::string path)
    : Error(describe(errorCase, path)), case_(errorCase), path_(std::move(path)) {}

JSONValue RPPEnvelopePointInspection::toJSON() const {
    return encode(*this);
}
RPPEnvelopePointInspection RPPEnvelopePointInspection::fromJSON(const JSONValue& json) {
    return decodeRecord<RPPEnvelopePointInspection>(json);
}
JSONValue RPPParameterEnvelopeInspection::toJSON() const {
    return encode(*this);
}
RPPParameterEnvelopeInspection RPPParameterEnvelopeInspection::fromJSON(const JSONValue& json) {
    return decodeRecord<RPPParameterEnvelopeInspection>(json);
}
JSONValue RPPChannelInsertInspection::toJSON() const {
    return encode(*this);
}
RPPChannelInsertInspection RPPChannelInsertInspection::fromJSON(const JSONValue& json) {
    return decodeRecord<RPPChannelInsertInspection>(json);
}
JSONValue RPPInspection::toJSON() const {
    return encode(*this);
}
RPPInspection RPPInspection::fromJSON(const JSONValue& json) {
    return decodeRecord<RPPInspection>(json);
}

RPPInspection RPPInspection::fromContentsOf(const std::filesystem::path& file) {
    return fromProject(ContainerBReader::parseContentsOf(file));
}

RPPInspection RPPInspection::fromProject(const RPPProject& project) {
    RPPInspection inspection;
    inspection.reaperVersion = std::string(withoutDoubleQuotes(project.reaperVersion));
    inspection.sampleRate = project.sampleRate;
    inspection.frameRatePreset = project.frameRatePreset;
    inspection.frameRateLiteralFPS = project.frameRateLiteralFPS;
    inspection.frameRateModeFlag = project.frameRateModeFlag;
    inspection.trackCount = static_cast<std::int64_t>(project.tracks.size());
    inspection.markerCount = static_cast<std::int64_t>(project.markers.size());
    inspection.tempoPointCount = static_cast<std::int64_t>(project.tempoEnvelope.size());
    for (std::size_t t = 0; t < project.tracks.size(); ++t) {
        const RPPTrack& track = project.tracks[t];
        for (const RPPItem& item : track.items) {
            ++inspection.itemCount;
            if (item.isMIDI)
                ++inspection.midiItemCount;
            if (item.isVideo)
                ++inspection.videoItemCount;
            if (!item.isMIDI && !item.isVideo)
                ++inspection.audioItemCount;
        }
        appendInserts(track, static_cast<std::int64_t>(t), inspection.channelInserts);
    }
    return inspection;
}

}  // namespace mavrelund
