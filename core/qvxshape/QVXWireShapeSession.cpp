#include "core/model/QVXClipDefaultColorMode.hpp"
#include "core/model/QVXSampleEncoding.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <charconv>
#include <limits>

namespace mavrelund::QVXWireShape {
namespace {

const WirePath S = "$.session";

WirePath sessionMember(std::string_view key) {
    return memberPath(S, key);
}

// Reads as an unsigned 64-bit integer: digits only (a minus sign only before zeros), at most
// 18446744073709551615.
bool isUnsigned64(const JSONValue& value) {
    const JSONNumber* number = value.getNumber();
    if (number == nullptr)
        return false;
    const std::string_view text = number->text();
    if (text.empty()) {
        // Made in memory rather than read: judge by value.
        return number->asUInt64().has_value() && (number->kind() != JSONNumber::Kind::floating);
    }
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    if (negative)
        return digits.find_first_not_of('0') == std::string_view::npos;
    std::uint64_t parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    return error == std::errc() && end == digits.data() + digits.size();
}

void checkFrameRateObject(const JSONValue& value, const WirePath& path, bool withDrop) {
    const JSONObject& rate = requireObject(&value, path);
    const WirePath numPath = memberPath(path, "num");
    const WirePath denPath = memberPath(path, "den");
    const std::int64_t num = *checkInteger(find(rate, "num"), numPath, true);
    const std::int64_t den = *checkInteger(find(rate, "den"), denPath, true);
    checkPositiveInteger(num, numPath);
    checkPositiveInteger(den, denPath);
    if (withDrop)
        checkBoolean(find(rate, "drop"), memberPath(path, "drop"));
}

void checkVideoFormat(const JSONValue& value) {
    const WirePath path = sessionMember("videoFormat");
    const JSONObject& format = requireObject(&value, path);
    for (std::string_view key : {"width", "height"}) {
        const WirePath memberAt = memberPath(path, key);
        if (*checkInteger(find(format, key), memberAt, true) < 0)
            failValue(memberAt, "must not be negative");
    }
    for (std::string_view key : {"num", "den"}) {
        const WirePath memberAt = memberPath(path, key);
        checkPositiveInteger(*checkInteger(find(format, key), memberAt, true), memberAt);
    }
    checkString(find(format, "sourceCodec"), memberPath(path, "sourceCodec"), false);
    if (const Value state = find(format, "sourceState")) {
        const std::string* text = state->getString();
        if (text == nullptr || !isBase64(*text))
            failValue(memberPath(path, "sourceState"), "expected base64 data");
    }
}

void checkSessionPanLaw(const JSONObject& session) {
    const Value depth = find(session, "panDepthDB");
    checkNumber(depth, sessionMember("panDepthDB"), false);
    const Value law = find(session, "panLaw");
    if (law == nullptr)
        return;
    const WirePath path = sessionMember("panLaw");
    if (depth != nullptr)
        failValue(path, "must not coexist with panDepthDB");
    const JSONObject& object = requireObject(law, path);
    const std::string& mode =
        *checkStringValue(find(object, "mode"), memberPath(path, "mode"), true);
    if (mode != "equalPower")
        failValue(memberPath(path, "mode"), "must be equalPower");
    if (object.size() != 1)
        failValue(path, "equalPower must not carry numeric fields");
}

void checkTimeScale(const JSONObject& session, std::string_view key) {
    const WirePath path = sessionMember(key);
    if (const auto scale = checkInteger(find(session, key), path, false)) {
        if (*scale < 0 || *scale > 4)
            failValue(path, "must be in 0...4");
    }
}

void checkColorCoding(const JSONObject& session, std::string_view key) {
    const WirePath path = sessionMember(key);
    if (const auto raw = checkInteger(find(session, key), path, false)) {
        if (*raw < 0 || *raw > 255)
            failValue(path, "must be a byte value");
    }
}

void checkSessionScalarsBeforeRulers(const JSONObject& session) {
    if (const Value modes = find(session, "rppDefaultPitchMode")) {
        const WirePath path = sessionMember("rppDefaultPitchMode");
        const JSONArray& values = requireArray(modes, path);
        for (std::size_t index = 0; index < values.size(); ++index)
            checkNumber(&values[index], elementPath(path, index), true);
    }
    if (const Value next = find(session, "nextActivationGroupID")) {
        if (!isUnsigned64(*next))
            failType(sessionMember("nextActivationGroupID"), "unsigned 64-bit integer");
    }
    for (std::string_view key : {"sampleRate", "bitDepth"}) {
        const WirePath path = sessionMember(key);
        if (const auto value = checkInteger(find(session, key), path, false))
            checkPositiveInteger(*value, path);
    }
    if (const std::string* encoding = checkStringValue(find(session, "sampleEncoding"),
                                                       sessionMember("sampleEncoding"), false)) {
        if (!fromRaw<QVXSampleEncoding>(*encoding))
            failValue(sessionMember("sampleEncoding"), "unknown sample encoding");
    }
    if (const Value rate = find(session, "frameRate"))
        checkFrameRateObject(*rate, sessionMember("frameRate"), true);
    if (const Value rate = find(session, "feetFramesRate"))
        checkFrameRateObject(*rate, sessionMember("feetFramesRate"), false);
    if (const Value format = find(session, "videoFormat"))
        checkVideoFormat(*format);
    checkSessionPanLaw(session);
    if (const auto length =
            checkNumber(find(session, "lengthSeconds"), sessionMember("lengthSeconds"), false)) {
        if (*length < 0)
            failValue(sessionMember("lengthSeconds"), "must not be negative");
    }
    checkTimeScale(session, "mainTimeScale");
    checkTimeScale(session, "transportTimeScale");
    checkBoolean(find(session, "transportFollowsRuler"), sessionMember("transportFollowsRuler"));
}

void checkSessionScalarsBeforeReadRecords(const JSONObject& session) {
    checkColorCoding(session, "ptxClipColorCodingRaw");
    checkColorCoding(session, "ptxTrackColorCodingRaw");
    if (const Value mode = find(session, "clipDefaultColorMode")) {
        const std::string& text =
            *checkStringValue(mode, sessionMember("clipDefaultColorMode"), false);
        if (!fromRaw<QVXClipDefaultColorMode>(text)) {
            failValue(sessionMember("clipDefaultColorMode"),
                      "unsupported clip default colour mode");
        }
    }
    checkTimebaseMode(find(session, "projectTimebaseMode"), sessionMember("projectTimebaseMode"),
                      false);
    checkNumber(find(session, "masterVolumeDb"), sessionMember("masterVolumeDb"), false);
}

void checkSessionScalarsAfterReadRecords(const JSONObject& session) {
    checkNumber(find(session, "startTcSeconds"), sessionMember("startTcSeconds"), false);
    checkInteger(find(session, "barDisplayOffset"), sessionMember("barDisplayOffset"), false);
    for (std::string_view key : {"tempo", "manualTempoBPM"}) {
        const WirePath path = sessionMember(key);
        if (const auto value = checkNumber(find(session, key), path, false))
            checkPositiveNumber(*value, path);
    }
    for (std::string_view key :
         {"useProjectSampleRate", "tempoChangesOnWholeSamples", "tempoMapEnabled", "interleaved",
          "showComments", "hasRoutingData"}) {
        checkBoolean(find(session, key), sessionMember(key));
    }
}

}  // namespace

void checkSessionObject(const JSONObject& session, std::int64_t version,
                        const TrackIdentitySet* trackIDs, bool wholeDocument) {
    checkSessionScalarsBeforeRulers(session);
    checkAdditionalRulers(session);
    checkSessionScalarsBeforeReadRecords(session);
    checkSourceReadIssues(session);
    checkPoolReadFailures(session);
    checkSourceInsertReadDiagnostics(session, trackIDs, wholeDocument);
    checkSessionScalarsAfterReadRecords(session);
    checkMasterInserts(session);
    checkTempoMap(session);
    checkMeterMap(session);
    checkBuses(session);
    checkHardwareBuses(session);
    checkPoolFilesMarkersAndLanes(session);
    checkGroupGlobals(session);
    checkGroups(session);
    checkPathMapsAndHardwarePaths(session);
    checkVideoClipsAndPoolClips(session, trackIDs);
    checkTrackList(session, version, trackIDs);
}

}  // namespace mavrelund::QVXWireShape
