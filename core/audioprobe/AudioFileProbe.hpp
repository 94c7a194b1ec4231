#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/model/AudioFileInfo.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

namespace mavrelund {

class AudioFileHandle;

// Facts of WAVE, BWF, RF64, BW64, AIFF and AIFF-C files from their headers, without
// decoding audio, cached per path for the whole process.
namespace AudioFileProbe {

class ProbeError : public Error {
  public:
    enum class Case { invalidAudioFile };

    static ProbeError invalidAudioFile(std::string message) {
        return ProbeError(Case::invalidAudioFile, std::move(message));
    }

    Case errorCase() const { return case_; }
    // The reason, without the "Invalid audio file: " prefix of what().
    const std::string& message() const { return message_; }

  private:
    ProbeError(Case errorCase, std::string message)
        : Error("Invalid audio file: " + message), case_(errorCase), message_(std::move(message)) {}

    Case case_;
    std::string message_;
};

// The identity of a recording cut out of a header image. Either all three are absent,
// or hash1 is present and the others may be.
struct IdentityFields {
    std::optional<Bytes> hash1;
    std::optional<Bytes> hash2;
    std::optional<Bytes> diskUMIDHeader;

    bool operator==(const IdentityFields&) const = default;
};

// The cached facts of the file at `path`; the file is read only when its path text has
// no entry yet. Failures are not cached. Throws ProbeError.
AudioFileInfo info(const std::filesystem::path& path);
// Drops the cache entry of `path`'s text, if any.
void invalidate(const std::filesystem::path& path);
void clearCache();
// How many times `info` found no cache entry and read a file, since the process began.
std::uint64_t cacheMissCount();

// The uncached reading of one file. Throws ProbeError.
AudioFileInfo readInfo(const std::filesystem::path& path);
// The same reading through an open handle; `filename` is what the record names.
AudioFileInfo readInfo(const std::string& filename, AudioFileHandle& handle);

// The recording identity of a header image laid out like the start of a WAVE file:
// a "bext" UMID wins over a "umid" chunk. Never fails.
IdentityFields identityFields(std::span<const std::uint8_t> header);
// The Broadcast Wave time reference of a header image, when a "bext" chunk holds one
// before the first chunk that does not fit in the image. Never fails.
std::optional<std::uint64_t> bwfTimeReference(std::span<const std::uint8_t> header);
// A small WAVE header image holding the "bext" and "umid" chunks found in the last 4 MiB
// of a file (the whole of a smaller one), or none. Moves the handle; never fails.
std::optional<Bytes> tailMetadataImage(AudioFileHandle& handle, std::uint64_t fileSize);

// A whole UMID with a known label at the start of `bytes`.
IdentityFields umidFields(std::span<const std::uint8_t> bytes);
// The material number behind the first UMID signature anywhere in `bytes`.
IdentityFields signatureFields(std::span<const std::uint8_t> bytes);

}  // namespace AudioFileProbe

}  // namespace mavrelund
