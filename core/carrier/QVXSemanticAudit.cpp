#include "core/carrier/QVXSemanticAudit.hpp"

#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/crypto/Sha256.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"
#include "platform/text/Hex.hpp"
#include "platform/text/Text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace mavrelund::QVXSemanticAudit {

namespace {

std::int64_t countOf(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

Snapshot snapshotOf(const QVXSession& session, std::span<const std::uint8_t> encoding) {
    Snapshot result;
    result.sha256 = Sha256::hexDigest(encoding);
    result.bytes = countOf(encoding.size());
    result.tracks = countOf(session.tracks.size());
    result.poolFiles = countOf(session.poolFiles.size());
    result.midiSources = countOf(session.midiSources.size());
    result.markerLanes = countOf(session.markerLanes.size());
    return result;
}

JSONValue parseDocument(std::span<const std::uint8_t> encoding) {
    const std::string_view text(reinterpret_cast<const char*>(encoding.data()), encoding.size());
    JSONValue document = JSONReader::parse(text);
    // A comparison is between documents; a bare scalar is no encoding of a session.
    if (!document.isObject() && !document.isArray())
        throw JSONReadError(JSONReadError::Kind::invalidValue, 0);
    return document;
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Full Unicode upper-casing in the root locale, so that identities differing only in case
// share one table key whatever letters they hold.
std::string uppercased(std::string_view text) {
    if (isASCII(text)) {
        std::string result(text);
        for (char& c : result) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return result;
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(
        text.data(), static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 0x7FFFFFFF))));
    unicode.toUpper(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

// The placeholder of `tableKey`, made from `prefix` + the table's size + `suffix` when the
// identity is new.
const std::string& placeholderFor(IdentityTable& table, const std::string& tableKey,
                                  std::string_view prefix, std::string_view suffix) {
    const auto found = table.find(tableKey);
    if (found != table.end())
        return found->second;
    std::string placeholder(prefix);
    placeholder += std::to_string(table.size());
    placeholder += suffix;
    return table.emplace(tableKey, std::move(placeholder)).first->second;
}

bool isHexDigit(char c) {
    return Hex::digitValue(c) >= 0;
}

// A braced GUID: "{" 8 "-" 4 "-" 4 "-" 4 "-" 12 "}" hexadecimal digits in either case.
constexpr std::size_t guidLength = 38;

bool isBracedGUIDAt(std::string_view text, std::size_t at) {
    if (text.size() - at < guidLength)
        return false;
    if (text[at] != '{' || text[at + guidLength - 1] != '}')
        return false;
    for (std::size_t offset = 1; offset < guidLength - 1; ++offset) {
        const char c = text[at + offset];
        const bool hyphenPlace = offset == 9 || offset == 14 || offset == 19 || offset == 24;
        if (hyphenPlace ? c != '-' : !isHexDigit(c))
            return false;
    }
    return true;
}

// Match positions scanning left to right; a match cannot overlap the next one, since a
// brace never stands inside a GUID.
std::vector<std::size_t> bracedGUIDs(std::string_view text) {
    std::vector<std::size_t> positions;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t brace = text.find('{', at);
        if (brace == std::string_view::npos)
            break;
        if (isBracedGUIDAt(text, brace)) {
            positions.push_back(brace);
            at = brace + guidLength;
        } else {
            at = brace + 1;
        }
    }
    return positions;
}

std::string normalizeString(const std::string& text, IdentityTable& table,
                            const std::optional<std::string>& parentKey) {
    if (parentKey && (*parentKey == "ptx.clipID" || *parentKey == "ptx.regionUUID"))
        return placeholderFor(table, "PTX:" + uppercased(text), "<VOLATILE-PTX-ID-", ">");
    const std::vector<std::size_t> positions = bracedGUIDs(text);
    if (positions.empty())
        return text;
    // Last to first, so that earlier positions stay valid; new GUIDs of one string are
    // therefore numbered from its last to its first.
    std::string result = text;
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        const std::string tableKey = "GUID:" + uppercased(result.substr(*position, guidLength));
        const std::string placeholder = placeholderFor(table, tableKey, "{VOLATILE-GUID-", "}");
        result.replace(*position, guidLength, placeholder);
    }
    return result;
}

std::vector<std::string> sortedKeys(const JSONObject& object) {
    std::vector<std::string> keys;
    keys.reserve(object.size());
    for (const auto& member : object)
        keys.push_back(member.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

bool Comparison::isEquivalent() const {
    return differences.empty() && (volatileIdentitiesNormalized || before.sha256 == after.sha256);
}

Snapshot snapshot(const QVXSession& session, const std::optional<std::string>& audioDir) {
    const Bytes encoding = QVXSerialization::encode(session, audioDir, true);
    return snapshotOf(session, encoding);
}

Comparison compare(const QVXSession& first, const std::optional<std::string>& firstAudioDir,
                   const QVXSession& second, const std::optional<std::string>& secondAudioDir,
                   bool normalize, std::int64_t limit) {
    const Bytes firstEncoding = QVXSerialization::encode(first, firstAudioDir, true);
    const Bytes secondEncoding = QVXSerialization::encode(second, secondAudioDir, true);
    return compare(first, firstEncoding, second, secondEncoding, normalize, limit);
}

Comparison compare(const QVXSession& first, std::span<const std::uint8_t> firstEncoding,
                   const QVXSession& second, std::span<const std::uint8_t> secondEncoding,
                   bool normalize, std::int64_t limit) {
    Comparison result;
    result.before = snapshotOf(first, firstEncoding);
    result.after = snapshotOf(second, secondEncoding);
    if (!normalize && std::equal(firstEncoding.begin(), firstEncoding.end(), secondEncoding.begin(),
                                 secondEncoding.end())) {
        return result;
    }
    JSONValue before = parseDocument(firstEncoding);
    JSONValue after = parseDocument(secondEncoding);
    if (normalize) {
        IdentityTable beforeTable;
        IdentityTable afterTable;
        before = normalizeVolatileIdentities(before, beforeTable, std::nullopt);
        after = normalizeVolatileIdentities(after, afterTable, std::nullopt);
    }
    collectDifferences(&before, &after, "$", std::max<std::int64_t>(limit, 0), result.differences);
    result.volatileIdentitiesNormalized = normalize;
    return result;
}

void collectDifferences(const JSONValue* before, const JSONValue* after, const std::string& path,
                        std::int64_t limit, std::vector<Difference>& differences) {
    const auto full = [&] { return std::cmp_greater_equal(differences.size(), limit); };
    if (full())
        return;
    if (before && after && before->isObject() && after->isObject()) {
        std::vector<std::string> keys = sortedKeys(*before->getObject());
        const std::vector<std::string> afterKeys = sortedKeys(*after->getObject());
        std::vector<std::string> union_;
        union_.reserve(keys.size() + afterKeys.size());
        std::set_union(keys.begin(), keys.end(), afterKeys.begin(), afterKeys.end(),
                       std::back_inserter(union_));
        for (const std::string& key : union_) {
            collectDifferences(before->find(key), after->find(key), memberPath(path, key), limit,
                               differences);
            if (full())
                return;
        }
        return;
    }
    if (before && after && before->isArray() && after->isArray()) {
        const JSONArray& beforeArray = *before->getArray();
        const JSONArray& afterArray = *after->getArray();
        const std::size_t length = std::max(beforeArray.size(), afterArray.size());
        for (std::size_t index = 0; index < length; ++index) {
            collectDifferences(index < beforeArray.size() ? &beforeArray[index] : nullptr,
                               index < afterArray.size() ? &afterArray[index] : nullptr,
                               elementPath(path, index), limit, differences);
            if (full())
                return;
        }
        return;
    }
    if (leafEqual(before, after))
        return;
    differences.push_back(Difference{path, jsonKind(before), jsonKind(after), valueSHA256(before),
                                     valueSHA256(after)});
}

JSONValue normalizeVolatileIdentities(const JSONValue& value, IdentityTable& table,
                                      const std::optional<std::string>& parentKey) {
    if (const JSONObject* object = value.getObject()) {
        JSONObject result;
        result.reserve(object->size());
        for (const std::string& key : sortedKeys(*object)) {
            result.appendUnique(key, normalizeVolatileIdentities(*object->find(key), table, key));
        }
        return JSONValue(std::move(result));
    }
    if (const JSONArray* array = value.getArray()) {
        JSONArray result;
        result.reserve(array->size());
        for (const JSONValue& element : *array)
            result.push_back(normalizeVolatileIdentities(element, table, parentKey));
        return JSONValue(std::move(result));
    }
    if (const std::string* text = value.getString())
        return JSONValue(normalizeString(*text, table, parentKey));
    return value;
}

std::string jsonKind(const JSONValue* value) {
    if (!value)
        return "missing";
    switch (value->kind()) {
        case JSONValue::Kind::null:
            return "null";
        case JSONValue::Kind::string:
            return "string";
        case JSONValue::Kind::boolean:
            return "boolean";
        case JSONValue::Kind::number:
            return "number";
        case JSONValue::Kind::array:
            return "array";
        case JSONValue::Kind::object:
            return "object";
    }
    return "unknown";
}

bool leafEqual(const JSONValue* before, const JSONValue* after) {
    if (!before || !after)
        return !before && !after;
    if (const std::string* text = before->getString()) {
        const std::string* other = after->getString();
        return other && Text::canonicallyEqual(*text, *other);
    }
    if (const bool* flag = before->getBool()) {
        const bool* other = after->getBool();
        return other && *flag == *other;
    }
    if (const JSONNumber* number = before->getNumber()) {
        const JSONNumber* other = after->getNumber();
        return other && *number == *other;
    }
    return before->isNull() && after->isNull();
}

std::optional<std::string> valueSHA256(const JSONValue* value) {
    if (!value)
        return std::nullopt;
    JSONObject wrapper;
    wrapper.set("value", *value);
    try {
        const Bytes written = JSONWriter::writeBytes(JSONValue(std::move(wrapper)));
        return Sha256::hexDigest(written);
    } catch (const JSONWriteError&) {
        return std::nullopt;
    }
}

}  // namespace mavrelund::QVXSemanticAudit
