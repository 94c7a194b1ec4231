#include "reaper/read/RPPInspection.hpp"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/json/RecordJSON.hpp"
#include "platform/text/Text.hpp"
#include "reaper/read/ContainerBReader.hpp"

namespace mavrelund {

namespace {

// Every record is encoded and decoded through its one field list, so a field added to a
// record reaches its JSON form without a second list to keep in step. The rules for the walk:
// strings, Booleans, signed 64-bit integers and doubles as leaves, every member of a required
// field there, null a value like any other (which no leaf accepts).
struct InspectionRules {
    using Case = RPPInspectionDecodeError::Case;
    static constexpr RecordJSON::NullMember nullMember = RecordJSON::NullMember::value;

    template <RecordJSON::OneOf<std::string, bool, std::int64_t, double> T>
    JSONValue encodeLeaf(const T& value) const {
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>)
            return JSONValue(JSONNumber(value));
        else
            return JSONValue(value);
    }

    bool decodeLeaf(const JSONValue& json, std::string& out, const std::string& path) const {
        const std::string* text = json.getString();
        if (text == nullptr)
            fail(Case::wrongType, path);
        out = *text;
        return true;
    }
    bool decodeLeaf(const JSONValue& json, bool& out, const std::string& path) const {
        const bool* flag = json.getBool();
        if (flag == nullptr)
            fail(Case::wrongType, path);
        out = *flag;
        return true;
    }
    bool decodeLeaf(const JSONValue& json, std::int64_t& out, const std::string& path) const {
        const JSONNumber* number = json.getNumber();
        const auto integer = number != nullptr ? number->asInt64() : std::nullopt;
        if (!integer)
            fail(Case::wrongType, path);
        out = *integer;
        return true;
    }
    bool decodeLeaf(const JSONValue& json, double& out, const std::string& path) const {
        const JSONNumber* number = json.getNumber();
        if (number == nullptr)
            fail(Case::wrongType, path);
        out = number->asDouble();
        return true;
    }

    [[noreturn]] void missing(const std::string& path) const { fail(Case::missingKey, path); }
    [[noreturn]] void mismatch(const std::string& path, JSONValue::Kind expected) const {
        fail(expected == JSONValue::Kind::object ? Case::notAnObject : Case::wrongType, path);
    }

    [[noreturn]] static void fail(Case errorCase, const std::string& path) {
        throw RPPInspectionDecodeError(errorCase, path);
    }
};

template <class T>
JSONValue encode(const T& value) {
    return RecordJSON::encodeFields(value, InspectionRules{});
}

template <class T>
T decodeRecord(const JSONValue& json) {
    T record;
    RecordJSON::decodeObject(json, record, std::string("$"), InspectionRules{});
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
