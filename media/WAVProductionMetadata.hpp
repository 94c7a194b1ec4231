#pragma once

#include "platform/Bytes.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mavrelund {

// Carries a source recording's Broadcast Wave bext chunk and iXML chunk into the WAV files
// made from it (transcodes, merges, channel extracts), stamping each produced file with its
// own identity derived from its path. The captured chunk bodies are kept as bytes: bext fields
// are edited at their published offsets and the iXML text by literal element matching.
namespace WAVProductionMetadata {

// The production metadata of one source file.
struct Source {
    // Bodies of the bext and iXML chunks, without their headers and pad bytes.
    std::optional<Bytes> bextPayload;
    std::optional<Bytes> ixmlPayload;
    // The fmt chunk's rate; 0 when none was read.
    std::uint32_t sampleRate = 0;

    bool operator==(const Source&) const = default;

    // None when the file cannot be opened or is not a RIFF or RF64 WAVE file; a truncated or
    // inconsistent chunk ends the walk with what was collected. Never throws.
    static std::optional<Source> capture(const std::filesystem::path& url);

    // The metadata of channel `index` (0-based, counted in TRACK blocks) of `source` as a file
    // of its own: no bext and a one-track iXML document.
    static Source forChannel(const std::optional<Source>& source, std::int64_t index);

    // This source with its bext time reference moved `offset` samples later. A negative offset
    // or a time reference that would pass 2^64 - 1 throws PlatformFileError readCorruptFile.
    Source offsettingTimeReference(std::int64_t offset) const;
};

// Every "<TRACK>" ... "</TRACK>" block of the text, each ending at the first closing tag after
// its start, in document order.
std::vector<std::string> trackBlocks(std::string_view ixml);

// The two chunks a produced file carries, each complete with header and pad byte.
struct Chunks {
    Bytes bext;
    std::optional<Bytes> ixml;

    bool operator==(const Chunks&) const = default;
};

// Builds the produced file's chunks from the captured `source`: identity from `identityURL`,
// time reference rescaled to `sampleRate`, the iXML track list narrowed to `selection`
// (1-based) or rebuilt from the `inputs` of a merge. Never fails for chunks below 4 GiB.
Chunks makeChunks(const std::optional<Source>& source, const std::filesystem::path& identityURL,
                  std::uint32_t sampleRate,
                  const std::optional<std::vector<std::int64_t>>& selection,
                  const std::vector<Source>& inputs, bool renumber);

// Every "<name>" ... "</name>" element of the text gets `value` as its whole content.
std::string replacingElementText(std::string_view name, std::string_view ixml,
                                 std::string_view value);
// Replaces every TRACK_LIST element by one holding `tracks`, renumbered 1, 2, ... in
// INTERLEAVE_INDEX, with a TRACK_COUNT.
std::string rebuildingTrackList(std::string_view ixml, const std::vector<std::string>& tracks);
// Keeps the TRACK blocks named by `selection` (1-based, in that order); with `renumber` their
// CHANNEL_INDEX become 1, 2, ...
std::string selectingTracks(std::string_view ixml, const std::vector<std::int64_t>& selection,
                            bool renumber);
// The 256 Description bytes with their "dTRKn=name" lines reordered by `selection`; unchanged
// when any rule does not hold.
Bytes renumberingDescription(const Bytes& description, const std::vector<std::int64_t>& selection);

// `id`, the payload length (32-bit little-endian), the payload and a pad byte when odd. A
// payload of 4 GiB or more throws PlatformFileError writeOutOfSpace.
Bytes chunk(std::string_view id, const Bytes& payload);

using Digest8 = std::array<std::uint8_t, 8>;
// A and B of the identity: SHA-256 of 0x00 or 0x02 and the normalized path, first 8 bytes.
std::pair<Digest8, Digest8> pathDigest(const std::filesystem::path& identityURL);
std::string hexBytes(std::span<const std::uint8_t> bytes);
// The 64-byte SMPTE extended UMID carrying A and B.
Bytes umid(const Digest8& a, const Digest8& b);
// The 32-byte OriginatorReference: the hexadecimal of A and 16 zero bytes.
Bytes originatorReference(const Digest8& a);

// Rewrites `produced` in place (through "." + name + ".metadata-tmp" and one rename) with the
// chunks made from the metadata of `source`; nothing happens when the source has neither
// chunk. Throws PlatformFileError (readUnknown, readCorruptFile, writeOutOfSpace), the file
// layer's handle errors and PlatformAtomicReplace::Failure; `produced` is unchanged then.
void carryOver(const std::filesystem::path& source, const std::filesystem::path& produced,
               std::uint32_t sampleRate, const std::optional<std::filesystem::path>& identityURL);

// Copies `count` bytes from the read stream's position in blocks of at most 16 MiB. A short
// read throws PlatformFileError readCorruptFile; a short write the file layer's write failure.
void copyBytes(std::FILE* input, std::FILE* output, std::uint64_t count,
               const std::filesystem::path& outputPath);

}  // namespace WAVProductionMetadata
}  // namespace mavrelund
