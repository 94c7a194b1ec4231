#pragma once

// The trip of a session through a QVX file on disk before any target sees it: encode, write
// a synchronized hidden temporary, publish it as the carrier file, read it back, check size
// and SHA-256, decode, re-encode and require the re-encoding to equal the file byte for
// byte. The caller goes on with the decoded session, never with the one it handed in.
//
// Stateless; runs on the caller's thread. Hops into one folder may run at the same time as
// long as their destinations differ.

#include "core/carrier/QVXSemanticAudit.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mavrelund::QVXFileHop {

// The proof of one round trip. Digests are 64 lower-case hexadecimal digits.
struct Receipt {
    // The baseline document version, whatever version the carrier was written with.
    std::int64_t qvxVersion = 3;
    std::string carrierName;
    std::int64_t encodedBytes = 0;
    std::int64_t persistedBytes = 0;
    std::string encodedSHA256;
    std::string persistedSHA256;
    std::string decodedCanonicalSHA256;
    bool byteExactCanonicalRoundTrip = false;
    QVXSemanticAudit::Comparison semanticComparison;

    bool operator==(const Receipt&) const = default;
};
MAVRELUND_FIELDS(Receipt, qvxVersion, carrierName, encodedBytes, persistedBytes, encodedSHA256,
                 persistedSHA256, decodedCanonicalSHA256, byteExactCanonicalRoundTrip,
                 semanticComparison)

struct Result {
    // Decoded from the carrier file.
    QVXSession session;
    std::optional<std::string> audioDir;
    // The destination the caller named.
    std::filesystem::path carrierURL;
    Receipt receipt;
};

class HopError final : public Error {
  public:
    enum class Kind {
        destinationExists,
        cannotCreateTemporary,
        cannotWriteTemporary,
        persistedByteMismatch,
        persistedHashMismatch,
        canonicalRoundTripMismatch,
        simulatedInterruption,
    };

    static HopError destinationExists(std::string path);
    // `errorNumber` is errno of the failing call, 0 when there is none.
    static HopError cannotCreateTemporary(std::string path, std::int32_t errorNumber);
    static HopError cannotWriteTemporary(std::string path, std::int32_t errorNumber);
    static HopError persistedByteMismatch(std::int64_t expected, std::int64_t actual);
    static HopError persistedHashMismatch(std::string expected, std::string actual);
    static HopError canonicalRoundTripMismatch(std::string expected, std::string actual);
    static HopError simulatedInterruption();

    Kind kind() const { return kind_; }
    // destinationExists, cannotCreateTemporary, cannotWriteTemporary.
    const std::string& path() const { return path_; }
    std::int32_t errorNumber() const { return errorNumber_; }
    // persistedByteMismatch.
    std::int64_t expectedCount() const { return expectedCount_; }
    std::int64_t actualCount() const { return actualCount_; }
    // persistedHashMismatch, canonicalRoundTripMismatch.
    const std::string& expectedDigest() const { return expectedDigest_; }
    const std::string& actualDigest() const { return actualDigest_; }

  private:
    HopError(Kind kind, std::string message);

    Kind kind_;
    std::string path_;
    std::int32_t errorNumber_ = 0;
    std::int64_t expectedCount_ = 0;
    std::int64_t actualCount_ = 0;
    std::string expectedDigest_;
    std::string actualDigest_;
};

// Carries the session through a new carrier file at `destination`, which must not exist;
// its folder is created when missing. `prettyPrinted` goes to both encodings;
// `simulateInterruption` stops after the synchronized write of the temporary (tests).
//
// Throws HopError, the serialization's errors (QVXError, JSONWriteError, JSONReadError),
// PlatformAtomicReplace::Failure and std::filesystem::filesystem_error, unwrapped. No
// failure leaves a temporary behind, and none leaves the carrier file: once published, it
// is removed again when a later step fails, so no stray copy of the session stays in the
// user's folder.
Result hop(const QVXSession& session, const std::optional<std::string>& audioDir,
           const std::filesystem::path& destination, bool prettyPrinted, bool simulateInterruption);

// The whole content of a regular file. A file that cannot be opened (or is no regular file)
// is cannotCreateTemporary, a failed seek or tell cannotWriteTemporary and a short read
// persistedByteMismatch.
Bytes readCarrier(const std::filesystem::path& url);

}  // namespace mavrelund::QVXFileHop
