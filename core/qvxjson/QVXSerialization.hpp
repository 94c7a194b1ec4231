#pragma once

// The one door between the session model and QVX documents. A document is the object
// {"qvx": version, "session": the codec's session object, "audioDir": text (optional)},
// written with sorted keys. Writing chooses the lowest version that carries the session,
// checks the session first and proves the bytes stable by reading them back and writing
// again until two writes agree. Reading checks the container, the version and the wire
// shape before decoding and validates the session after.
//
// Nesting is bounded: documents nested deeper than 320 JSON levels, and sessions or
// documents whose clips nest more than 64 levels deep through their takes, are refused with
// QVXError invalidValue.
//
// Every operation works on its arguments alone and may run on any thread.

#include "core/model/QVXError.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/Bytes.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace mavrelund::QVXSerialization {

// The document versions: 3 is the oldest read, 13 the newest.
inline constexpr std::int64_t version3 = 3;
inline constexpr std::int64_t version4 = 4;
inline constexpr std::int64_t version5 = 5;
inline constexpr std::int64_t version6 = 6;
inline constexpr std::int64_t version7 = 7;
inline constexpr std::int64_t version8 = 8;
inline constexpr std::int64_t version9 = 9;
inline constexpr std::int64_t version10 = 10;
inline constexpr std::int64_t version11 = 11;
inline constexpr std::int64_t version12 = 12;
inline constexpr std::int64_t version13 = 13;
inline constexpr std::int64_t oldestVersion = version3;
inline constexpr std::int64_t newestVersion = version13;

// What a document holds.
struct Decoded {
    QVXSession session;
    std::optional<std::string> audioDir;
};

// Checks the session (value rules, bus graph, tempo map normalisation, whole-session rules),
// writes it and rewrites what it reads back, at most four times, until two writes are
// byte-identical; returns those bytes. Throws QVXError (the model checks report through it
// too; a write that does not settle is invalidValue at "$") or JSONWriteError.
Bytes encode(const QVXSession& session, const std::optional<std::string>& audioDir = std::nullopt,
             bool prettyPrinted = true);

// Reads a document: the container, the version, the wire shape, the session, and the model
// checks after decoding. Throws QVXError or JSONReadError.
Decoded decode(std::span<const std::uint8_t> data);

// The whole-session validation alone.
void validate(const QVXSession& session);

// The lowest version that carries the session.
std::int64_t requiredVersion(const QVXSession& session);

// The two halves of encode and decode. writeContainer neither checks nor normalises the
// session; it refuses a tree holding a non-finite number with nonFiniteValue.
Bytes writeContainer(const QVXSession& session, const std::optional<std::string>& audioDir,
                     bool prettyPrinted);
Decoded readContainer(std::span<const std::uint8_t> data);

// Reads a document as readContainer does, but from its bytes: only the session's scalar
// members are parsed as one tree, and the long session lists ("tracks", "poolFiles" and
// the like) are parsed, checked and decoded one element at a time, so memory holds the
// session and one element's tree. The version must be written as an integer (3.0 and 1e1
// are refused), a list may end with a comma, and "audioDir" is checked last. Throws
// QVXError, JSONReadError (malformed text), or the errors of the session checks.
Decoded decodeDocumentBytes(std::span<const std::uint8_t> bytes);

// Maps the file read-only and returns decodeDocumentBytes of its bytes. A file that cannot
// be read (missing, a folder, a pipe) throws PlatformFileIO::Failure `read`.
Decoded read(const std::filesystem::path& url);

// Checks a raw "session" object of a document of `version` for value types, ranges and
// version gates before it is decoded; throws QVXError with the JSON path of the first
// problem. `checkFolderTree` also runs the track folder-tree check.
void checkWireShape(const JSONObject& session, std::int64_t version, bool checkFolderTree);

}  // namespace mavrelund::QVXSerialization
