#pragma once

// Structural comparison of two QVX encodings: a snapshot of each side (digest, size, section
// sizes) and the JSON paths where the two documents differ. Identities that change on every
// read of a source (Pro Tools clip and region identifiers, braced GUIDs) can be replaced by
// numbered placeholders first, so that two reads of one source compare equal.
//
// Stateless; every operation may run on any thread.

#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mavrelund {
struct QVXSession;
}  // namespace mavrelund

namespace mavrelund::QVXSemanticAudit {

struct Snapshot {
    // SHA-256 of the encoding, 64 lower-case hexadecimal digits.
    std::string sha256;
    std::int64_t bytes = 0;
    std::int64_t tracks = 0;
    std::int64_t poolFiles = 0;
    std::int64_t midiSources = 0;
    std::int64_t markerLanes = 0;

    bool operator==(const Snapshot&) const = default;
};
MAVRELUND_FIELDS(Snapshot, sha256, bytes, tracks, poolFiles, midiSources, markerLanes)

struct Difference {
    // JSON path from "$".
    std::string path;
    std::string beforeKind;
    std::string afterKind;
    // Absent where that side is missing or cannot be written as JSON.
    std::optional<std::string> beforeSHA256;
    std::optional<std::string> afterSHA256;

    bool operator==(const Difference&) const = default;
};
MAVRELUND_FIELDS(Difference, path, beforeKind, afterKind, beforeSHA256, afterSHA256)

struct Comparison {
    Snapshot before;
    Snapshot after;
    // In the order found, at most the requested limit.
    std::vector<Difference> differences;
    bool volatileIdentitiesNormalized = false;

    // No differences, and either identities were normalised or the two digests agree.
    bool isEquivalent() const;

    bool operator==(const Comparison&) const = default;
};
MAVRELUND_FIELDS(Comparison, before, after, differences, volatileIdentitiesNormalized)

// Table key ("PTX:..." or "GUID:...", upper-cased) to its placeholder.
using IdentityTable = std::map<std::string, std::string>;

// The pretty-printed encoding of the session summarised. Encoding failures pass through.
Snapshot snapshot(const QVXSession& session, const std::optional<std::string>& audioDir);

// Encodes both sessions as `snapshot` does and compares the encodings.
Comparison compare(const QVXSession& first, const std::optional<std::string>& firstAudioDir,
                   const QVXSession& second, const std::optional<std::string>& secondAudioDir,
                   bool normalize, std::int64_t limit);

// Compares two encodings of the two sessions (the sessions give the section counts). Byte-
// identical encodings are not parsed unless `normalize` is set. The encodings must be JSON
// with an object or array at the top; otherwise JSONReadError. A limit below 1 collects no
// differences.
Comparison compare(const QVXSession& first, std::span<const std::uint8_t> firstEncoding,
                   const QVXSession& second, std::span<const std::uint8_t> secondEncoding,
                   bool normalize, std::int64_t limit);

// Appends to `differences`, depth first, where the two values differ; null pointers stand
// for missing values. Objects are walked by the union of their keys in byte order, arrays
// by index. Stops once `differences` holds `limit` entries.
void collectDifferences(const JSONValue* before, const JSONValue* after, const std::string& path,
                        std::int64_t limit, std::vector<Difference>& differences);

// The value with volatile identities replaced by placeholders; new identities are added to
// `table`, numbered by the table's size when they are met.
JSONValue normalizeVolatileIdentities(const JSONValue& value, IdentityTable& table,
                                      const std::optional<std::string>& parentKey);

// "missing", "null", "string", "boolean", "number", "array" or "object".
std::string jsonKind(const JSONValue* value);

// Equality of two leaves: strings by canonical equivalence, numbers by value (a boolean
// never equals a number), nulls equal, two missing values equal; anything else unequal.
bool leafEqual(const JSONValue* before, const JSONValue* after);

// SHA-256 of {"value": value} as compact JSON with sorted keys; none for a missing value or
// one that cannot be written.
std::optional<std::string> valueSHA256(const JSONValue* value);

}  // namespace mavrelund::QVXSemanticAudit
