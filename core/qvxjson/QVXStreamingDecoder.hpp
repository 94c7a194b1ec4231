#pragma once

// The pieces of the byte-level document reader behind QVXSerialization::decodeDocumentBytes.
// The reader never builds the tree of the whole document: it finds the document's members,
// and the session's, by their byte ranges, parses the session's scalar members as one small
// object, and parses, checks and decodes the long session lists one element at a time.
//
// Malformed text that the byte walk finds itself (unbalanced or mismatched brackets, an
// unterminated string, a missing colon or separator, text after the top-level value, an
// empty token) is the malformed-document error: JSONReadError of kind `invalidValue` at the
// byte offset where the walk stopped, the error the JSON reader gives for text that is no
// JSON value. Everything else is validated by the JSON reader when a value is parsed; its
// errors report byte offsets into the whole document.

#include "core/model/QVXError.hpp"
#include "platform/json/JSONReader.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mavrelund {
struct QVXSession;
}  // namespace mavrelund

namespace mavrelund::QVXSerialization {

// A span of document bytes: `start` inclusive, `end` exclusive.
struct ByteRange {
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool operator==(const ByteRange&) const = default;
};

// The members of one object by name. A name given twice keeps the place of its first
// occurrence and the range of its last, as the JSON reader does with a repeated key.
class MemberMap {
  public:
    using Member = std::pair<std::string, ByteRange>;

    // Records `range` under `name`, replacing an earlier range of the same name.
    void set(std::string name, ByteRange range);
    // The range under `name`, or null.
    const ByteRange* find(std::string_view name) const;
    // In order of first occurrence.
    const std::vector<Member>& members() const { return members_; }

  private:
    std::vector<Member> members_;
    std::unordered_map<std::string, std::size_t> positions_;
};

// The session lists that are read element by element; every other session member belongs
// to the scalar part.
inline constexpr std::array<std::string_view, 13> deferredSessionKeys = {
    "buses",    "poolFiles",     "poolClips", "midiSources", "tracks",
    "tempoMap", "meterMap",      "markers",   "markerLanes", "additionalRulers",
    "groups",   "hardwarePaths", "videoClips"};

bool isDeferredSessionKey(std::string_view name);

// The malformed-document error at `offset`.
JSONReadError malformedDocumentError(std::int64_t offset);

// The range of the one value that begins at `start` (not white space) and ends by `end`:
// a string, an object or array (brackets balanced and matched, strings skipped), or a bare
// token up to white space, a comma or a closing bracket. Token text is not checked here.
// Containers nested more than 320 levels deep are refused as the whole-document reader
// refuses them: QVXError invalidValue("$", "nests deeper than 320 levels"). Throws the
// malformed-document error otherwise. `start` and `end` must lie within `bytes`.
ByteRange scanValue(std::span<const std::uint8_t> bytes, std::int64_t start, std::int64_t end);

// The member map of the object that begins at `start` (after white space). Not an object:
// QVXError typeMismatch(`path`, "object"); a member name that is not a string:
// typeMismatch("$", "object"). A comma before the closing brace is accepted.
MemberMap memberRanges(std::span<const std::uint8_t> bytes, std::int64_t start, std::int64_t end,
                       const std::string& path);

// Decodes the list at `range`, the value of the session member `key`, into `session`: each
// element is parsed, checked for wire shape on its own with the document `version`, appended
// and released before the next. Not a list: typeMismatch("$.session", "array"). A comma
// before the closing bracket is accepted. Clips nested deeper than 64 levels are refused
// when the list is done.
void decodeDeferredSection(std::span<const std::uint8_t> bytes, ByteRange range,
                           std::string_view key, std::int64_t version, QVXSession& session);

// `error` with "$.session.<key>[0]" in its path read as "$.session.<key>[<index>]", for the
// cases that carry a path; others unchanged.
QVXError reindexElementPath(const QVXError& error, std::string_view key, std::int64_t index);

}  // namespace mavrelund::QVXSerialization
