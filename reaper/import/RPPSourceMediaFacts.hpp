#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/Sha256.hpp"

namespace mavrelund {

struct QVXMIDISource;
struct QVXPoolFile;
struct RPPItem;
struct RPPProject;

// Facts of the media a REAPER project refers to, as the main conversion asks them: pool file
// lengths, names and rates by index, the MIDI sources some item uses, and digest text.
namespace RPPToQVXAdapter {

// The pool file's length in file samples: its cached facts, its frame count hint, or a fresh
// probe with a rate, channels and at least 8 bits; none otherwise (a negative length too).
std::optional<std::int64_t> poolFileLengthInSamples(const QVXPoolFile& file);

// The same questions for an optional index into the pool; none for a none index.
std::optional<std::int64_t> poolFileLength(const std::vector<QVXPoolFile>& pool,
                                           std::optional<std::int64_t> index);
std::optional<std::string> poolFileName(const std::vector<QVXPoolFile>& pool,
                                        std::optional<std::int64_t> index);
std::optional<std::int64_t> poolFileSampleRate(const std::vector<QVXPoolFile>& pool,
                                               std::optional<std::int64_t> index);

// In item order, the MIDI source id of every MIDI item that has one; repeats kept.
std::vector<std::string> referencedMIDISourceIDs(const std::vector<RPPItem>& items);

// The sources whose id is in `ids`, in their order.
std::vector<QVXMIDISource> referencedMIDISources(const std::vector<QVXMIDISource>& sources,
                                                 const std::set<std::string>& ids);

// The candidate MIDI sources that a timeline item or a retained Project Bay item names.
std::vector<QVXMIDISource> usedMIDISources(const RPPProject& project,
                                           const std::vector<QVXMIDISource>& candidates);

// Each byte of the digest as two lower-case hexadecimal digits.
std::string hexDigest(const Sha256Digest& digest);

// Adds the bytes, in order, to the hashing state.
void updateDigest(Sha256& state, std::span<const std::uint8_t> bytes);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
