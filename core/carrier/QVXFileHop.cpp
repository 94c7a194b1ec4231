#include "core/carrier/QVXFileHop.hpp"

#include "core/carrier/QVXFileHopDetail.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/Uuid.hpp"
#include "platform/crypto/Sha256.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace mavrelund::QVXFileHop {

namespace {

std::string withErrorNumber(std::string text, std::int32_t errorNumber) {
    if (errorNumber != 0)
        text += " (error " + std::to_string(errorNumber) + ")";
    return text;
}

std::int32_t currentErrno() {
    return static_cast<std::int32_t>(errno);
}

std::int64_t lengthOf(const Bytes& bytes) {
    return static_cast<std::int64_t>(bytes.size());
}

// Writes everything in one fwrite, then flushes, syncs and closes; the stream is closed
// whatever happens. Answers 0 or the errno of the call that failed.
std::int32_t writeSynchronized(PlatformFileIO::Stream stream, const Bytes& bytes) {
    std::FILE* file = stream.release();
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (written != bytes.size()) {
        const std::int32_t error = currentErrno();
        std::fclose(file);
        return error;
    }
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
        const std::int32_t error = currentErrno();
        std::fclose(file);
        return error;
    }
    if (std::fclose(file) != 0)
        return currentErrno();
    return 0;
}

// Takes a published carrier away again. Only a plain file is removed: whatever else may
// have been put in its place is not ours to delete.
void removeCarrier(const std::filesystem::path& destination) noexcept {
    try {
        if (PlatformFileSystem::entryKind(destination) == PlatformFileSystem::EntryKind::regular)
            PlatformFileSystem::removeQuietly(destination);
    } catch (...) {
        // Nothing to report: the failure that led here is what the caller sees.
    }
}

}  // namespace

HopError::HopError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}

HopError HopError::destinationExists(std::string path) {
    HopError error(Kind::destinationExists, "QVX file-hop destination already exists: " + path);
    error.path_ = std::move(path);
    return error;
}

HopError HopError::cannotCreateTemporary(std::string path, std::int32_t errorNumber) {
    HopError error(Kind::cannotCreateTemporary,
                   withErrorNumber("Could not create QVX temporary file: " + path, errorNumber));
    error.path_ = std::move(path);
    error.errorNumber_ = errorNumber;
    return error;
}

HopError HopError::cannotWriteTemporary(std::string path, std::int32_t errorNumber) {
    HopError error(Kind::cannotWriteTemporary,
                   withErrorNumber("Could not write QVX temporary file: " + path, errorNumber));
    error.path_ = std::move(path);
    error.errorNumber_ = errorNumber;
    return error;
}

HopError HopError::persistedByteMismatch(std::int64_t expected, std::int64_t actual) {
    HopError error(Kind::persistedByteMismatch,
                   "QVX persisted byte count changed: " + std::to_string(actual) + ", expected " +
                       std::to_string(expected));
    error.expectedCount_ = expected;
    error.actualCount_ = actual;
    return error;
}

HopError HopError::persistedHashMismatch(std::string expected, std::string actual) {
    HopError error(Kind::persistedHashMismatch,
                   "QVX persisted SHA-256 changed: " + actual + ", expected " + expected);
    error.expectedDigest_ = std::move(expected);
    error.actualDigest_ = std::move(actual);
    return error;
}

HopError HopError::canonicalRoundTripMismatch(std::string expected, std::string actual) {
    HopError error(
        Kind::canonicalRoundTripMismatch,
        "QVX decode/encode canonical SHA-256 changed: " + actual + ", expected " + expected);
    error.expectedDigest_ = std::move(expected);
    error.actualDigest_ = std::move(actual);
    return error;
}

HopError HopError::simulatedInterruption() {
    return HopError(Kind::simulatedInterruption,
                    "Simulated QVX interruption after synchronized write");
}

Result hop(const QVXSession& session, const std::optional<std::string>& audioDir,
           const std::filesystem::path& destination, bool prettyPrinted,
           bool simulateInterruption) {
    const std::string destinationPath = destination.string();
    if (PlatformFileSystem::fileExists(destination))
        throw HopError::destinationExists(destinationPath);

    const std::filesystem::path folder = destination.parent_path();
    if (!folder.empty())
        PlatformFileSystem::createDirectory(folder);

    const Bytes encoded = QVXSerialization::encode(session, audioDir, prettyPrinted);

    const std::string carrierName = destination.filename().string();
    const std::filesystem::path temporary =
        folder / ("." + carrierName + "." + Uuid::random().text() + ".partial");

    // "x": the temporary is always a file of our own making, never one found in its place.
    PlatformFileIO::Stream stream = PlatformFileIO::open(temporary, "wbx");
    if (!stream)
        throw HopError::cannotCreateTemporary(temporary.string(), currentErrno());
    if (const std::int32_t error = writeSynchronized(std::move(stream), encoded); error != 0) {
        HopError failure = HopError::cannotWriteTemporary(temporary.string(), error);
        PlatformFileSystem::removeQuietly(temporary);
        throw failure;
    }
    if (simulateInterruption) {
        PlatformFileSystem::removeQuietly(temporary);
        throw HopError::simulatedInterruption();
    }

    // The exclusive publish: whatever appeared at the destination since the check above is
    // never replaced.
    bool published = false;
    try {
        published = PlatformAtomicReplace::publishIfAbsent(temporary, destination);
    } catch (...) {
        PlatformFileSystem::removeQuietly(temporary);
        throw;
    }
    // Gone after a rename; still there after the exclusive copy of file systems without one.
    PlatformFileSystem::removeQuietly(temporary);
    if (!published)
        throw HopError::destinationExists(destinationPath);

    return detail::verifyPublished(session, encoded, destination, prettyPrinted);
}

namespace detail {

Result verifyPublished(const QVXSession& session, const Bytes& encoded,
                       const std::filesystem::path& destination, bool prettyPrinted) {
    // From here on the carrier holds a full copy of the session in the user's folder; a
    // failure takes it away again, since no boundary will ever own it.
    const std::int64_t encodedBytes = lengthOf(encoded);
    const std::string encodedSHA256 = Sha256::hexDigest(encoded);
    const std::string carrierName = destination.filename().string();
    try {
        const Bytes persisted = readCarrier(destination);
        const std::int64_t persistedBytes = lengthOf(persisted);
        if (persistedBytes != encodedBytes)
            throw HopError::persistedByteMismatch(encodedBytes, persistedBytes);
        const std::string persistedSHA256 = Sha256::hexDigest(persisted);
        if (persistedSHA256 != encodedSHA256)
            throw HopError::persistedHashMismatch(encodedSHA256, persistedSHA256);

        QVXSerialization::Decoded decoded = QVXSerialization::decode(persisted);
        const Bytes canonical =
            QVXSerialization::encode(decoded.session, decoded.audioDir, prettyPrinted);
        const std::string decodedCanonicalSHA256 = Sha256::hexDigest(canonical);

        QVXSemanticAudit::Comparison comparison;
        comparison.before.sha256 = persistedSHA256;
        comparison.before.bytes = persistedBytes;
        comparison.before.tracks = static_cast<std::int64_t>(session.tracks.size());
        comparison.before.poolFiles = static_cast<std::int64_t>(session.poolFiles.size());
        comparison.before.midiSources = static_cast<std::int64_t>(session.midiSources.size());
        comparison.before.markerLanes = static_cast<std::int64_t>(session.markerLanes.size());
        comparison.after.sha256 = decodedCanonicalSHA256;
        comparison.after.bytes = lengthOf(canonical);
        comparison.after.tracks = static_cast<std::int64_t>(decoded.session.tracks.size());
        comparison.after.poolFiles = static_cast<std::int64_t>(decoded.session.poolFiles.size());
        comparison.after.midiSources =
            static_cast<std::int64_t>(decoded.session.midiSources.size());
        comparison.after.markerLanes =
            static_cast<std::int64_t>(decoded.session.markerLanes.size());

        if (canonical != persisted)
            throw HopError::canonicalRoundTripMismatch(encodedSHA256, decodedCanonicalSHA256);

        Result result;
        result.session = std::move(decoded.session);
        result.audioDir = std::move(decoded.audioDir);
        result.carrierURL = destination;
        result.receipt.qvxVersion = QVXSerialization::oldestVersion;
        result.receipt.carrierName = carrierName;
        result.receipt.encodedBytes = encodedBytes;
        result.receipt.persistedBytes = persistedBytes;
        result.receipt.encodedSHA256 = encodedSHA256;
        result.receipt.persistedSHA256 = persistedSHA256;
        result.receipt.decodedCanonicalSHA256 = decodedCanonicalSHA256;
        result.receipt.byteExactCanonicalRoundTrip = true;
        result.receipt.semanticComparison = std::move(comparison);
        return result;
    } catch (...) {
        removeCarrier(destination);
        throw;
    }
}

}  // namespace detail

Bytes readCarrier(const std::filesystem::path& url) {
    const std::string path = url.string();
    // Without blocking on a named pipe, and only a regular file: the read takes the size
    // from the end position.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw HopError::cannotCreateTemporary(path, currentErrno());
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const std::int32_t error = currentErrno();
        ::close(descriptor);
        throw HopError::cannotCreateTemporary(path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw HopError::cannotCreateTemporary(path, EINVAL);
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        const std::int32_t error = currentErrno();
        ::close(descriptor);
        throw HopError::cannotCreateTemporary(path, error);
    }
    PlatformFileIO::Stream stream(file);

    if (std::fseek(file, 0, SEEK_END) != 0)
        throw HopError::cannotWriteTemporary(path, currentErrno());
    const long size = std::ftell(file);
    if (size < 0)
        throw HopError::cannotWriteTemporary(path, currentErrno());
    if (std::fseek(file, 0, SEEK_SET) != 0)
        throw HopError::cannotWriteTemporary(path, currentErrno());

    Bytes buffer(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    if (read != buffer.size())
        throw HopError::persistedByteMismatch(size, static_cast<std::int64_t>(read));
    return buffer;
}

}  // namespace mavrelund::QVXFileHop
