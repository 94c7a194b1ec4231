// The pass after the main walk: the opaque state blobs of every insert and surround source
// carrier must decode, and every Cubase/Nuendo speaker routing must read, so that the
// decoder never meets undecodable insert state.

#include "core/qvxshape/QVXWireShapeRules.hpp"

#include "core/qvxread/QVXInsertRoutingReader.hpp"

namespace mavrelund::QVXWireShape {
namespace {

void checkBase64Member(const JSONObject& object, std::string_view key, const WirePath& path,
                       bool required) {
    const WirePath memberAt = memberPath(path, key);
    const Value value = find(object, key);
    if (value == nullptr) {
        if (required)
            failType(memberAt, "Base64 string");
        return;
    }
    const std::string* text = value->getString();
    if (text == nullptr)
        failType(memberAt, "Base64 string");
    if (!isBase64(*text))
        failValue(memberAt, "invalid Base64");
}

}  // namespace

bool isSteinbergInsertRouting(const JSONValue& value) {
    // The decoder's own routing reader decides, so the two can never disagree.
    return QVXJSONCodec::readInsertRouting(&value).has_value();
}

void checkInsertDeclaration(const JSONValue& value, const WirePath& path) {
    const JSONObject& insert = requireObject(&value, path);
    for (std::string_view key : {"state", "ptSlotBody", "ptMakerRecord", "ptSettingsEntry"})
        checkBase64Member(insert, key, path, false);
    if (const Value declarations = find(insert, "ptParameterDeclarations")) {
        if (!declarations->isArray())
            failType(memberPath(path, "ptParameterDeclarations"), "array");
    }
    if (const Value routing = find(insert, "steinbergRouting")) {
        if (!isSteinbergInsertRouting(*routing))
            failValue(memberPath(path, "steinbergRouting"), "invalid ordered insert routing");
    }
    if (const Value sourceValue = find(insert, "steinbergSource")) {
        const WirePath sourcePath = memberPath(path, "steinbergSource");
        const JSONObject& source = requireObject(sourceValue, sourcePath);
        checkBase64Member(source, "componentState", sourcePath, true);
        checkBase64Member(source, "controllerState", sourcePath, true);
    }
    if (const Value paramsValue = find(insert, "params")) {
        if (const JSONArray* params = paramsValue->getArray()) {
            for (std::size_t index = 0; index < params->size(); ++index) {
                const JSONObject* param = (*params)[index].getObject();
                if (param != nullptr)
                    checkBase64Member(*param, "opaqueID",
                                      elementPath(memberPath(path, "params"), index), false);
            }
        }
    }
}

void checkInsertDeclarationList(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& list = requireArray(value, path);
    for (std::size_t index = 0; index < list.size(); ++index)
        checkInsertDeclaration(list[index], elementPath(path, index));
}

void checkInsertDeclarations(const JSONObject& session) {
    checkInsertDeclarationList(find(session, "masterInserts"), "$.session.masterInserts");
    const Value tracksValue = find(session, "tracks");
    if (tracksValue == nullptr)
        return;
    const WirePath tracksPath = "$.session.tracks";
    const JSONArray& tracks = requireArray(tracksValue, tracksPath);
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const WirePath trackPath = elementPath(tracksPath, index);
        const JSONObject& track = requireObject(&tracks[index], trackPath);
        checkInsertDeclarationList(find(track, "inserts"), memberPath(trackPath, "inserts"));
        if (const JSONArray* panners = arrayOfObjects(find(track, "surroundPan"))) {
            const WirePath pannersPath = memberPath(trackPath, "surroundPan");
            for (std::size_t pan = 0; pan < panners->size(); ++pan) {
                if (const Value carrier = find(*(*panners)[pan].getObject(), "sourceCarrier"))
                    checkInsertDeclaration(
                        *carrier, memberPath(elementPath(pannersPath, pan), "sourceCarrier"));
            }
        }
        if (const JSONArray* sends = arrayOfObjects(find(track, "sends"))) {
            const WirePath sendsPath = memberPath(trackPath, "sends");
            for (std::size_t send = 0; send < sends->size(); ++send) {
                const Value surround = find(*(*sends)[send].getObject(), "surround");
                const JSONObject* surroundObject =
                    surround != nullptr ? surround->getObject() : nullptr;
                if (surroundObject == nullptr)
                    continue;
                if (const Value carrier = find(*surroundObject, "sourceCarrier")) {
                    checkInsertDeclaration(
                        *carrier, memberPath(memberPath(elementPath(sendsPath, send), "surround"),
                                             "sourceCarrier"));
                }
            }
        }
    }
}

}  // namespace mavrelund::QVXWireShape
