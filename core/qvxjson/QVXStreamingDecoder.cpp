#include "core/qvxjson/QVXStreamingDecoder.hpp"

#include "core/files/PlatformMappedFile.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "core/routing/QVXSessionBuses.hpp"
#include "core/tempo/QVXSessionTempo.hpp"
#include "core/validation/QVXModelValidation.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace mavrelund::QVXSerialization {
namespace {

using QVXJSONCodec::detail::Context;
using QVXJSONCodec::detail::maxClipNesting;
using QVXJSONCodec::detail::maxDocumentDepth;

// Levels above a value in the document: the document object holds the session object,
// which holds its members' values and its lists, which hold their elements.
constexpr std::size_t documentMemberLevel = 1;
constexpr std::size_t sessionMemberLevel = 2;
constexpr std::size_t sectionElementLevel = 3;

using ByteSpan = std::span<const std::uint8_t>;

bool isWhiteSpace(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

std::size_t skipWhiteSpace(ByteSpan bytes, std::size_t at, std::size_t end) {
    while (at < end && isWhiteSpace(bytes[at]))
        ++at;
    return at;
}

std::int64_t offsetValue(std::size_t offset) {
    // A span never holds more bytes than a signed 64-bit count.
    return static_cast<std::int64_t>(offset);
}

std::size_t offsetIn(ByteSpan bytes, std::int64_t offset) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes.size())
        throw std::out_of_range("byte offset outside the document");
    return static_cast<std::size_t>(offset);
}

[[noreturn]] void failMalformed(std::size_t offset) {
    throw malformedDocumentError(offsetValue(offset));
}

QVXError nestsTooDeep() {
    return QVXError::invalidValue(
        "$", "nests deeper than " + std::to_string(maxDocumentDepth) + " levels");
}

QVXError clipsTooDeep() {
    return QVXError::invalidValue(
        "$.session", "clips nest deeper than " + std::to_string(maxClipNesting) + " levels");
}

// The offset just past the string whose opening quote is at `at`.
std::size_t skipString(ByteSpan bytes, std::size_t at, std::size_t end) {
    for (std::size_t i = at + 1; i < end; ++i) {
        if (bytes[i] == '\\') {
            ++i;  // the escaped byte, whatever it is
        } else if (bytes[i] == '"') {
            return i + 1;
        }
    }
    failMalformed(end);
}

// The offset just past the object or array that opens at `at`. The open containers are
// kept as a stack of bits (set for a brace), never by recursion.
std::size_t skipContainer(ByteSpan bytes, std::size_t at, std::size_t end) {
    std::array<bool, maxDocumentDepth> braces{};
    std::size_t depth = 1;
    braces[0] = bytes[at] == '{';
    for (std::size_t i = at + 1; i < end; ++i) {
        const std::uint8_t byte = bytes[i];
        switch (byte) {
            case '"':
                i = skipString(bytes, i, end) - 1;
                break;
            case '{':
            case '[':
                if (depth == maxDocumentDepth)
                    throw nestsTooDeep();
                braces[depth++] = byte == '{';
                break;
            case '}':
            case ']':
                if (braces[depth - 1] != (byte == '}'))
                    failMalformed(i);
                if (--depth == 0)
                    return i + 1;
                break;
            default:
                break;
        }
    }
    failMalformed(end);
}

std::size_t skipValue(ByteSpan bytes, std::size_t start, std::size_t end) {
    if (start >= end)
        failMalformed(start);
    const std::uint8_t first = bytes[start];
    if (first == '"')
        return skipString(bytes, start, end);
    if (first == '{' || first == '[')
        return skipContainer(bytes, start, end);
    std::size_t i = start;
    while (i < end && !isWhiteSpace(bytes[i]) && bytes[i] != ',' && bytes[i] != ']' &&
           bytes[i] != '}') {
        ++i;
    }
    if (i == start)
        failMalformed(start);
    return i;
}

// The bytes of `range` parsed by the JSON reader, which may nest `depthLeft` levels. Its
// errors report offsets into the whole document; running out of depth is the document's
// nesting error.
JSONValue parseRange(ByteSpan bytes, std::size_t start, std::size_t end, std::size_t depthLeft) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + start, end - start);
    try {
        return JSONReader::parse(text, JSONReadOptions{.maxDepth = depthLeft});
    } catch (const JSONReadError& error) {
        if (error.kind == JSONReadError::Kind::nestingTooDeep)
            throw nestsTooDeep();
        throw JSONReadError(error.kind, error.offset + start);
    }
}

JSONValue parseRange(ByteSpan bytes, ByteRange range, std::size_t depthLeft) {
    return parseRange(bytes, offsetIn(bytes, range.start), offsetIn(bytes, range.end), depthLeft);
}

// "qvx" must be written as an integer: a literal with a fraction or an exponent is refused
// even when its value is whole, and so is one beyond the signed 64-bit range.
std::int64_t readVersion(ByteSpan bytes, ByteRange range) {
    const JSONValue value = parseRange(bytes, range, maxDocumentDepth - documentMemberLevel);
    const JSONNumber* number = value.getNumber();
    if (number == nullptr || !number->isInteger())
        throw QVXError::typeMismatch("$.qvx", "integer");
    std::string_view digits = number->text();
    // from_chars takes a minus sign but not a plus.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int64_t version = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), version);
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size())
        throw QVXError::typeMismatch("$.qvx", "integer");
    return version;
}

bool hasSurroundSourceState(const QVXSession& session) {
    for (const QVXTrack& track : session.tracks) {
        for (const QVXSurroundPan& pan : track.surroundPan) {
            if (pan.sourceState)
                return true;
        }
        for (const QVXSend& send : track.sends) {
            if (send.surround && send.surround->sourceState)
                return true;
        }
    }
    return false;
}

void decodeSection(ByteSpan bytes, ByteRange range, std::string_view key, std::int64_t version,
                   QVXSession& session, Context& context) {
    const std::size_t end = offsetIn(bytes, range.end);
    std::size_t at = skipWhiteSpace(bytes, offsetIn(bytes, range.start), end);
    if (at >= end || bytes[at] != '[')
        throw QVXError::typeMismatch("$.session", "array");
    const std::string name(key);
    for (std::int64_t index = 0;; ++index) {
        at = skipWhiteSpace(bytes, at + 1, end);
        if (at < end && bytes[at] == ']')
            return;
        const std::size_t elementEnd = skipValue(bytes, at, end);
        {
            // The one-element document the wire-shape checker sees; it and the element's
            // tree go before the next element is read.
            JSONArray list;
            list.push_back(
                parseRange(bytes, at, elementEnd, maxDocumentDepth - sectionElementLevel));
            JSONObject piece;
            const JSONValue& stored = piece.appendUnique(name, JSONValue(std::move(list)));
            try {
                checkWireShape(piece, version, false);
            } catch (const QVXError& error) {
                throw reindexElementPath(error, key, index);
            }
            QVXJSONCodec::detail::appendSessionElement(key, stored.getArray()->front(), session,
                                                       context);
        }
        at = skipWhiteSpace(bytes, elementEnd, end);
        if (at < end && bytes[at] == ']')
            return;
        if (at >= end || bytes[at] != ',')
            failMalformed(at);
    }
}

}  // namespace

void MemberMap::set(std::string name, ByteRange range) {
    const auto [position, inserted] = positions_.try_emplace(name, members_.size());
    if (inserted) {
        members_.emplace_back(std::move(name), range);
    } else {
        members_[position->second].second = range;
    }
}

const ByteRange* MemberMap::find(std::string_view name) const {
    const auto position = positions_.find(std::string(name));
    return position != positions_.end() ? &members_[position->second].second : nullptr;
}

bool isDeferredSessionKey(std::string_view name) {
    return std::find(deferredSessionKeys.begin(), deferredSessionKeys.end(), name) !=
           deferredSessionKeys.end();
}

JSONReadError malformedDocumentError(std::int64_t offset) {
    return JSONReadError(JSONReadError::Kind::invalidValue,
                         offset < 0 ? 0 : static_cast<std::size_t>(offset));
}

ByteRange scanValue(ByteSpan bytes, std::int64_t start, std::int64_t end) {
    const std::size_t first = offsetIn(bytes, start);
    const std::size_t last = offsetIn(bytes, end);
    return ByteRange{start, offsetValue(skipValue(bytes, first, last))};
}

// The member walk must end on the brace that closes the object as the value scan found it.
// Ending earlier means the two walks read the text apart, as they do where a quote stands
// inside a bare token of a member that is never parsed: that text is no JSON.
MemberMap closed(MemberMap& members, std::size_t brace, std::size_t last) {
    if (brace + 1 != last)
        failMalformed(brace);
    return std::move(members);
}

MemberMap memberRanges(ByteSpan bytes, std::int64_t start, std::int64_t end,
                       const std::string& path) {
    std::size_t at = skipWhiteSpace(bytes, offsetIn(bytes, start), offsetIn(bytes, end));
    if (at >= offsetIn(bytes, end) || bytes[at] != '{')
        throw QVXError::typeMismatch(path, "object");
    const std::size_t last = skipValue(bytes, at, offsetIn(bytes, end));
    MemberMap members;
    while (true) {
        at = skipWhiteSpace(bytes, at + 1, last);
        if (at < last && bytes[at] == '}')
            return closed(members, at, last);
        const std::size_t keyEnd = skipValue(bytes, at, last);
        if (bytes[at] != '"')
            throw QVXError::typeMismatch("$", "object");
        JSONValue key = parseRange(bytes, at, keyEnd, 1);
        const std::string* text = key.getString();
        if (text == nullptr)
            throw QVXError::typeMismatch("$", "object");
        at = skipWhiteSpace(bytes, keyEnd, last);
        if (at >= last || bytes[at] != ':')
            failMalformed(at);
        at = skipWhiteSpace(bytes, at + 1, last);
        const std::size_t valueEnd = skipValue(bytes, at, last);
        members.set(*text, ByteRange{offsetValue(at), offsetValue(valueEnd)});
        at = skipWhiteSpace(bytes, valueEnd, last);
        if (at < last && bytes[at] == '}')
            return closed(members, at, last);
        if (at >= last || bytes[at] != ',')
            failMalformed(at);
    }
}

void decodeDeferredSection(ByteSpan bytes, ByteRange range, std::string_view key,
                           std::int64_t version, QVXSession& session) {
    Context context;
    decodeSection(bytes, range, key, version, session, context);
    if (context.nestingExceeded)
        throw clipsTooDeep();
}

QVXError reindexElementPath(const QVXError& error, std::string_view key, std::int64_t index) {
    const std::string from = "$.session." + std::string(key) + "[0]";
    const std::string to = "$.session." + std::string(key) + "[" + std::to_string(index) + "]";
    auto rewrite = [&](std::string path) {
        for (std::size_t at = path.find(from); at != std::string::npos;
             at = path.find(from, at + to.size())) {
            path.replace(at, from.size(), to);
        }
        return path;
    };
    switch (error.errorCase()) {
        case QVXError::Case::missingField:
            return QVXError::missingField(rewrite(error.path()));
        case QVXError::Case::typeMismatch:
            return QVXError::typeMismatch(rewrite(error.path()), error.expected());
        case QVXError::Case::invalidValue:
            return QVXError::invalidValue(rewrite(error.path()), error.reason());
        default:
            return error;
    }
}

Decoded decodeDocumentBytes(ByteSpan bytes) {
    const std::size_t size = bytes.size();
    const std::size_t start = skipWhiteSpace(bytes, 0, size);
    const std::size_t end = skipValue(bytes, start, size);
    if (const std::size_t after = skipWhiteSpace(bytes, end, size); after != size)
        failMalformed(after);

    const MemberMap document = memberRanges(bytes, offsetValue(start), offsetValue(end), "$");
    const ByteRange* versionRange = document.find("qvx");
    if (versionRange == nullptr)
        throw QVXError::missingField("$.qvx");
    const std::int64_t version = readVersion(bytes, *versionRange);
    if (version < oldestVersion || version > newestVersion)
        throw QVXError::unsupportedVersion(version);

    const ByteRange* sessionRange = document.find("session");
    if (sessionRange == nullptr)
        throw QVXError::missingField("$.session");
    const MemberMap sessionMembers =
        memberRanges(bytes, sessionRange->start, sessionRange->end, "$.session");

    Decoded decoded;
    Context context;
    std::vector<std::pair<std::string_view, ByteRange>> sections;
    {
        JSONObject scalar;
        for (const auto& [name, range] : sessionMembers.members()) {
            if (isDeferredSessionKey(name)) {
                sections.emplace_back(name, range);
            } else {
                scalar.appendUnique(
                    name, parseRange(bytes, range, maxDocumentDepth - sessionMemberLevel));
            }
        }
        checkWireShape(scalar, version, false);
        decoded.session = QVXJSONCodec::detail::decodeSession(scalar, context);
    }

    // Document order, whatever the names: the first list that fails is the one a reader of
    // the file meets first.
    std::sort(sections.begin(), sections.end(),
              [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
    for (const auto& [name, range] : sections)
        decodeSection(bytes, range, name, version, decoded.session, context);
    if (context.nestingExceeded)
        throw clipsTooDeep();

    if (version == version3 && hasSurroundSourceState(decoded.session))
        throw QVXError::invalidValue("$.session", "source state requires QVX v4");
    validateBuses(decoded.session);
    normalizeTempoMap(decoded.session);
    QVXModelValidation::validate(decoded.session);

    if (const ByteRange* audioDir = document.find("audioDir")) {
        const JSONValue value =
            parseRange(bytes, *audioDir, maxDocumentDepth - documentMemberLevel);
        const std::string* text = value.getString();
        if (text == nullptr)
            throw QVXError::typeMismatch("$.audioDir", "string");
        decoded.audioDir = *text;
    }
    return decoded;
}

Decoded read(const std::filesystem::path& url) {
    const PlatformMappedFile file = PlatformMappedFile::open(url);
    return decodeDocumentBytes(file.bytes());
}

}  // namespace mavrelund::QVXSerialization
