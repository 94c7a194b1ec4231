// The read records of the session (source read issues, pool read failures, insert read
// diagnostics) and its timeline lists (additional rulers, tempo map, meter map).

#include "core/model/QVXSourceInsertReadDiagnostic.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

namespace mavrelund::QVXWireShape {
namespace {

// A present optional identifier must be a non-empty string.
void checkNonEmptyIdentifier(const JSONObject& object, std::string_view key, const WirePath& path,
                             std::string_view reason) {
    const Value value = find(object, key);
    if (value == nullptr)
        return;
    const std::string* text = value->getString();
    if (text == nullptr || text->empty())
        failValue(memberPath(path, key), reason);
}

}  // namespace

void checkSourceReadIssues(const JSONObject& session) {
    const Value issues = find(session, "sourceReadIssues");
    if (issues == nullptr)
        return;
    const WirePath listPath = "$.session.sourceReadIssues";
    const JSONArray& list = requireArray(issues, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& issue = requireObject(&list[index], path);
        for (std::string_view key : {"section", "subject", "detail"}) {
            const Value text = find(issue, key);
            if (text == nullptr || !text->isString())
                failType(memberPath(path, key), "string");
        }
        checkNonEmptyIdentifier(issue, "problem", path, "requires a nonempty typed problem key");
        checkNonEmptyIdentifier(issue, "poolClipID", path,
                                "requires a nonempty exact retained-item ID");
        checkNonEmptyIdentifier(issue, "ownerTrackID", path,
                                "requires a nonempty exact source-track ID");
        checkNonEmptyIdentifier(issue, "relatedTrackID", path,
                                "requires a nonempty exact source-track ID");
    }
}

void checkPoolReadFailures(const JSONObject& session) {
    const Value failures = find(session, "poolReadFailures");
    if (failures == nullptr)
        return;
    const WirePath mapPath = "$.session.poolReadFailures";
    const JSONObject& map = requireObject(failures, mapPath);
    for (const auto& [key, value] : map) {
        const WirePath path = memberPath(mapPath, key);
        const JSONArray& texts = requireArray(&value, path);
        for (std::size_t index = 0; index < texts.size(); ++index) {
            if (!texts[index].isString())
                failType(elementPath(path, index), "string");
        }
    }
}

void checkSourceInsertReadDiagnostics(const JSONObject& session, const TrackIdentitySet* trackIDs,
                                      bool wholeDocument) {
    const Value diagnostics = find(session, "sourceInsertReadDiagnostics");
    if (diagnostics == nullptr)
        return;
    const WirePath listPath = "$.session.sourceInsertReadDiagnostics";
    const JSONArray& list = requireArray(diagnostics, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& diagnostic = requireObject(&list[index], path);

        const Value reason = find(diagnostic, "reason");
        const std::string* reasonText = reason != nullptr ? reason->getString() : nullptr;
        if (reasonText == nullptr || !fromRaw<QVXSourceInsertReadDiagnostic::Reason>(*reasonText))
            failValue(memberPath(path, "reason"), "unsupported insert read reason");

        const Value source = find(diagnostic, "source");
        if (source == nullptr || !source->isString())
            failMissing(memberPath(path, "source"));

        for (std::string_view key : {"track", "trackID", "plugin", "format", "detail"})
            checkString(find(diagnostic, key), memberPath(path, key), false);

        if (const Value trackID = find(diagnostic, "trackID")) {
            const std::string& text = *trackID->getString();
            const bool resolves =
                !text.empty() &&
                (!wholeDocument || (trackIDs != nullptr && trackIDs->contains(TextKey(text))));
            if (!resolves)
                failValue(memberPath(path, "trackID"), "does not resolve to its exact track owner");
        }

        const WirePath slotPath = memberPath(path, "slot");
        if (const auto slot = checkInteger(find(diagnostic, "slot"), slotPath, false)) {
            if (*slot < 0)
                failValue(slotPath, "must not be negative");
        }
    }
}

void checkAdditionalRulers(const JSONObject& session) {
    const Value rulers = find(session, "additionalRulers");
    if (rulers == nullptr)
        return;
    const WirePath listPath = "$.session.additionalRulers";
    const JSONArray& list = requireArray(rulers, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& ruler = requireObject(&list[index], path);
        const WirePath kindPath = memberPath(path, "kind");
        if (checkStringValue(find(ruler, "kind"), kindPath, true)->empty())
            failValue(kindPath, "must not be empty");
        checkColor(find(ruler, "color"), memberPath(path, "color"));
    }
}

namespace {

void checkNonNegativeTick(const JSONObject& point, const WirePath& path) {
    const WirePath tickPath = memberPath(path, "tick");
    if (*checkInteger(find(point, "tick"), tickPath, true) < 0)
        failValue(tickPath, "must not be negative");
}

}  // namespace

void checkTempoMap(const JSONObject& session) {
    const Value map = find(session, "tempoMap");
    if (map == nullptr)
        return;
    const WirePath listPath = "$.session.tempoMap";
    const JSONArray& list = requireArray(map, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& point = requireObject(&list[index], path);
        checkNonNegativeTick(point, path);
        const WirePath bpmPath = memberPath(path, "bpm");
        checkPositiveNumber(*checkNumber(find(point, "bpm"), bpmPath, true), bpmPath);
        checkBoolean(find(point, "linear"), memberPath(path, "linear"));
    }
}

void checkMeterMap(const JSONObject& session) {
    const Value map = find(session, "meterMap");
    if (map == nullptr)
        return;
    const WirePath listPath = "$.session.meterMap";
    const JSONArray& list = requireArray(map, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& point = requireObject(&list[index], path);
        checkNonNegativeTick(point, path);
        for (std::string_view key : {"bar", "num", "denom"}) {
            const WirePath memberAt = memberPath(path, key);
            checkPositiveInteger(*checkInteger(find(point, key), memberAt, true), memberAt);
        }
    }
}

}  // namespace mavrelund::QVXWireShape
