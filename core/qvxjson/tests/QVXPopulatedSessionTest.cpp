// A session with every field of every record set travels through the codec and the
// serialization entry without loss and settles at once.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "core/qvxjson/tests/QVXPopulatedSession.hpp"

#include "core/messages/QVXInsertReportOwner.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageAutomationLane.hpp"
#include "core/model/AudioFileInfo.hpp"
#include "platform/FieldList.hpp"
#include "platform/Indirect.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

template <class T>
std::string typeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? std::string(name.get()) : typeid(T).name();
}

// Records the QVX form does not carry at all: their own fields are not walked, only the
// field that holds them must be set.
template <class T>
inline constexpr bool notCarriedRecord =
    std::is_same_v<T, AudioFileInfo> || std::is_same_v<T, UserMessage> ||
    std::is_same_v<T, QVXInsertReportOwner> || std::is_same_v<T, UserMessageAutomationLane> ||
    std::is_same_v<T, QVXPreparedWarpMap> || std::is_same_v<T, QVXPTXRowPlan> ||
    std::is_same_v<T, QVXNestedClip::PlaybackSpan> ||
    std::is_same_v<T, QVXNestedClip::PlaybackFades>;

template <class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
struct Comparable<std::vector<T>> : Comparable<T> {};
template <class T>
struct Comparable<std::optional<T>> : Comparable<T> {};
template <class K, class V>
struct Comparable<std::map<K, V>> : Comparable<V> {};

// For each "Record.field" of every record reached: whether some instance sets it away from
// the record's default.
using Coverage = std::map<std::string, bool>;

template <class T>
void walk(const T& value, Coverage& coverage);

template <class Record>
void walkRecord(const Record& record, Coverage& coverage) {
    static const Record defaults{};
    const std::string prefix = typeName<Record>() + ".";
    withFieldsOf<Record>([&](const auto&... field) {
        (
            [&] {
                using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
                bool& covered = coverage[prefix + std::string(field.label)];
                if constexpr (Comparable<Member>::value)
                    covered = covered || !(field.of(record) == field.of(defaults));
                else
                    covered = true;
                walk(field.of(record), coverage);
            }(),
            ...);
    });
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};
template <class T>
struct IsIndirect : std::false_type {};
template <class T>
struct IsIndirect<Indirect<T>> : std::true_type {};

template <class T>
void walk(const T& value, Coverage& coverage) {
    if constexpr (IsOptional<T>::value || IsIndirect<T>::value) {
        if constexpr (IsOptional<T>::value) {
            if (value)
                walk(*value, coverage);
        } else {
            walk(*value, coverage);
        }
    } else if constexpr (IsVector<T>::value) {
        for (const auto& element : value)
            walk(element, coverage);
    } else if constexpr (IsMap<T>::value) {
        for (const auto& [key, element] : value)
            walk(element, coverage);
    } else if constexpr (std::is_same_v<T, QVXAlternativePlayback>) {
        std::visit([&](const auto& choice) { walk(choice, coverage); }, value.value);
    } else if constexpr (hasFieldList<T> && !notCarriedRecord<T>) {
        walkRecord(value, coverage);
    }
}

TEST(QVXPopulatedSession, EveryFieldOfEveryRecordIsSet) {
    Coverage coverage;
    walk(QVXPopulatedSession::make(), coverage);
    std::vector<std::string> unset;
    for (const auto& [field, covered] : coverage) {
        if (!covered)
            unset.push_back(field);
    }
    EXPECT_TRUE(unset.empty()) << "fields left at their defaults: "
                               << ::testing::PrintToString(unset);
    // The walk reached the records of every object family.
    for (const char* field :
         {"mavrelund::QVXInsert.ptParameterDeclarations", "mavrelund::QVXSend.surround",
          "mavrelund::QVXSurroundPan.heightR", "mavrelund::QVXGroupMembership.vcaFollowIsPreFX",
          "mavrelund::QVXHardwarePort.portName", "mavrelund::QVXMarker.end",
          "mavrelund::QVXPoolFileRegion.originSeconds", "mavrelund::QVXVideoItemProperties.loop",
          "mavrelund::QVXMIDISysEx.positionSamples", "mavrelund::QVXAlternativeIdentity.origin",
          "mavrelund::QVXSteinbergInsertSource::AutomationPoint.valueBits"}) {
        EXPECT_TRUE(coverage.contains(field)) << field;
    }
}

TEST(QVXPopulatedSession, EncodeDecodeEncodeIsByteIdentical) {
    const QVXSession session = QVXPopulatedSession::make();
    const std::string first = JSONWriter::write(JSONValue(Codec::encodeSession(session)));
    const QVXSession decoded = Codec::decodeSession(*JSONReader::parse(first).getObject());
    const std::string second = JSONWriter::write(JSONValue(Codec::encodeSession(decoded)));
    EXPECT_EQ(first, second);

    // The streaming way gives the same session.
    JSONObject whole =
        JSONReader::parse(first).getObject() ? *JSONReader::parse(first).getObject() : JSONObject();
    JSONObject rest;
    std::vector<std::pair<std::string, JSONValue>> streamed;
    for (const JSONObject::Member& member : whole) {
        const bool isStreamed = member.first == "tracks" || member.first == "buses" ||
                                member.first == "poolFiles" || member.first == "poolClips" ||
                                member.first == "midiSources" || member.first == "markers" ||
                                member.first == "markerLanes" || member.first == "groups" ||
                                member.first == "hardwarePaths" || member.first == "videoClips" ||
                                member.first == "tempoMap" || member.first == "meterMap" ||
                                member.first == "additionalRulers";
        if (isStreamed)
            streamed.emplace_back(member.first, member.second);
        else
            rest.set(member.first, member.second);
    }
    QVXSession streamedSession = Codec::decodeSession(rest);
    for (const auto& [section, array] : streamed) {
        for (const JSONValue& element : *array.getArray())
            Codec::appendSessionElement(section, element, streamedSession);
    }
    EXPECT_EQ(JSONWriter::write(JSONValue(Codec::encodeSession(streamedSession))), first);
}

TEST(QVXPopulatedSession, SerializationReachesItsFixedPointAtOnce) {
    const QVXSession session = QVXPopulatedSession::make();
    const Bytes document = QVXSerialization::encode(session);
    const QVXSerialization::Decoded decoded = QVXSerialization::decode(document);
    EXPECT_EQ(QVXSerialization::encode(decoded.session), document);
    // What the document carries, it carries whole: encoding the session directly and through
    // the document gives the same session object.
    EXPECT_EQ(JSONWriter::write(JSONValue(Codec::encodeSession(decoded.session))),
              JSONWriter::write(JSONValue(Codec::encodeSession(session))));
}

}  // namespace
}  // namespace mavrelund
