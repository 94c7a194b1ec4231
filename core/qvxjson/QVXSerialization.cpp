#include "core/qvxjson/QVXSerialization.hpp"

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "core/routing/QVXSessionBuses.hpp"
#include "core/tempo/QVXSessionTempo.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <algorithm>
#include <string_view>

namespace mavrelund::QVXSerialization {
namespace {

using QVXJSONCodec::detail::maxClipNesting;
using QVXJSONCodec::detail::maxDocumentDepth;

constexpr int maxFixedPointPasses = 4;

QVXError clipsTooDeep() {
    return QVXError::invalidValue(
        "$.session", "clips nest deeper than " + std::to_string(maxClipNesting) + " levels");
}

// The surround panners of the session: each track's own and those of its sends.
template <class Visit>
void forEachSurroundPan(const QVXSession& session, Visit visit) {
    for (const QVXTrack& track : session.tracks) {
        for (const QVXSurroundPan& pan : track.surroundPan)
            visit(pan);
        for (const QVXSend& send : track.sends) {
            if (send.surround)
                visit(*send.surround);
        }
    }
}

bool isTypedIssue(const QVXSourceReadIssue& issue) {
    return issue.problem || issue.poolClipID || issue.ownerTrackID || issue.relatedTrackID;
}

// Whether the tempo normalisation would leave the session as it is, so that encoding can
// work on the caller's session instead of a normalised copy of all of it.
bool hasNormalTempoMap(const QVXSession& session) {
    if (session.tempo)
        return false;
    QVXSession tempoOnly;
    tempoOnly.tempoMap = session.tempoMap;
    normalizeTempoMap(tempoOnly);
    return tempoOnly.tempoMap == session.tempoMap && !tempoOnly.tempo;
}

std::string_view asText(std::span<const std::uint8_t> data) {
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

}  // namespace

std::int64_t requiredVersion(const QVXSession& session) {
    bool automationControls = false;
    bool linkedStereoControls = false;
    forEachSurroundPan(session, [&](const QVXSurroundPan& pan) {
        automationControls = automationControls || !pan.automationControls.empty();
        linkedStereoControls = linkedStereoControls || pan.linkedStereoControls.has_value();
    });
    if (automationControls)
        return version13;
    if (linkedStereoControls)
        return version12;
    // Every need of versions 4, 5, 6, 9 and 10, and the track needs of version 8, lie inside
    // tracks, and any track at all needs version 11; so only session-level needs remain.
    if (!session.tracks.empty())
        return version11;
    if (!session.buses.empty() || std::any_of(session.sourceReadIssues.begin(),
                                              session.sourceReadIssues.end(), isTypedIssue)) {
        return version8;
    }
    if (session.groupGlobals ||
        std::any_of(session.groups.begin(), session.groups.end(),
                    [](const QVXGroup& group) { return group.hasExtendedAttributes(); })) {
        return version7;
    }
    return version3;
}

Bytes writeContainer(const QVXSession& session, const std::optional<std::string>& audioDir,
                     bool prettyPrinted) {
    QVXJSONCodec::detail::Context context;
    JSONObject sessionObject = QVXJSONCodec::detail::encodeSession(session, context);
    if (context.nestingExceeded)
        throw clipsTooDeep();
    JSONObject document;
    document.set("qvx", JSONValue(JSONNumber(requiredVersion(session))));
    document.set("session", JSONValue(std::move(sessionObject)));
    if (audioDir)
        document.set("audioDir", JSONValue(*audioDir));
    try {
        return JSONWriter::writeBytes(
            JSONValue(std::move(document)),
            JSONWriteOptions{.pretty = prettyPrinted, .sortedKeys = true});
    } catch (const JSONWriteError& error) {
        if (error.kind == JSONWriteError::Kind::nonFiniteNumber)
            throw QVXError::nonFiniteValue();
        throw;
    }
}

Decoded readContainer(std::span<const std::uint8_t> data) {
    JSONValue root;
    try {
        root = JSONReader::parse(asText(data), JSONReadOptions{.maxDepth = maxDocumentDepth});
    } catch (const JSONReadError& error) {
        if (error.kind == JSONReadError::Kind::nestingTooDeep) {
            throw QVXError::invalidValue(
                "$", "nests deeper than " + std::to_string(maxDocumentDepth) + " levels");
        }
        throw;
    }
    // A document is an object or an array at the top; a lone number, string or literal is
    // not JSON text the reader accepts here.
    if (!root.isObject() && !root.isArray())
        throw JSONReadError(JSONReadError::Kind::invalidValue, 0);
    const JSONObject* document = root.getObject();
    if (document == nullptr)
        throw QVXError::typeMismatch("$", "object");

    const JSONValue* versionValue = document->find("qvx");
    if (versionValue == nullptr)
        throw QVXError::missingField("$.qvx");
    const JSONNumber* versionNumber = versionValue->getNumber();
    const std::optional<std::int64_t> version =
        versionNumber != nullptr ? versionNumber->asInt64() : std::nullopt;
    if (!version)
        throw QVXError::typeMismatch("$.qvx", "integer");

    const JSONValue* sessionValue = document->find("session");
    if (sessionValue == nullptr)
        throw QVXError::missingField("$.session");
    const JSONObject* sessionObject = sessionValue->getObject();
    if (sessionObject == nullptr)
        throw QVXError::typeMismatch("$.session", "object");

    Decoded decoded;
    if (const JSONValue* audioDir = document->find("audioDir")) {
        const std::string* text = audioDir->getString();
        if (text == nullptr)
            throw QVXError::typeMismatch("$.audioDir", "string");
        decoded.audioDir = *text;
    }

    if (*version < oldestVersion || *version > newestVersion)
        throw QVXError::unsupportedVersion(*version);

    checkWireShape(*sessionObject, *version, true);

    QVXJSONCodec::detail::Context context;
    decoded.session = QVXJSONCodec::detail::decodeSession(*sessionObject, context);
    if (context.nestingExceeded)
        throw clipsTooDeep();

    if (*version == version3) {
        bool sourceState = false;
        forEachSurroundPan(decoded.session, [&](const QVXSurroundPan& pan) {
            sourceState = sourceState || pan.sourceState.has_value();
        });
        if (sourceState)
            throw QVXError::invalidValue("$.session", "source state requires QVX v4");
    }

    validateBuses(decoded.session);
    normalizeTempoMap(decoded.session);
    QVXModelValidation::validate(decoded.session);
    return decoded;
}

Bytes encode(const QVXSession& session, const std::optional<std::string>& audioDir,
             bool prettyPrinted) {
    QVXModelValidation::validateForEncoding(session);
    validateBuses(session);
    Bytes current;
    if (hasNormalTempoMap(session)) {
        QVXModelValidation::validate(session);
        current = writeContainer(session, audioDir, prettyPrinted);
    } else {
        QVXSession working = session;
        normalizeTempoMap(working);
        QVXModelValidation::validate(working);
        current = writeContainer(working, audioDir, prettyPrinted);
    }
    for (int pass = 0; pass < maxFixedPointPasses; ++pass) {
        Bytes next;
        {
            // The decoded session is released before the bytes are compared, so a pass holds
            // little more than one session at a time.
            const Decoded decoded = readContainer(current);
            next = writeContainer(decoded.session, decoded.audioDir, prettyPrinted);
        }
        if (next == current)
            return current;
        current = std::move(next);
    }
    throw QVXError::invalidValue("$", "QVX JSON encoding did not reach a fixed point");
}

Decoded decode(std::span<const std::uint8_t> data) {
    return readContainer(data);
}

void validate(const QVXSession& session) {
    QVXModelValidation::validate(session);
}

}  // namespace mavrelund::QVXSerialization
