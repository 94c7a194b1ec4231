#pragma once

// The file identity an audio file carries in its own header chunks, as the session's pool
// records it for the file: 16 lower-case hexadecimal digits made from eight bytes of a
// "regn", "umid" or "bext" chunk of a RIFF, RF64 or AIFF file. Only chunk headers and a
// few bytes of the identity chunks are read, whatever the size of the file.

#include <filesystem>
#include <optional>
#include <string>

namespace mavrelund::AudioFileInstanceID {

// The identity of the file, or none: not a regular file (a final symbolic link is not
// followed), unreadable, shorter than 12 bytes, not RIFF/RF64/FORM, or without an identity
// chunk. Never fails; keeps no state, so it may run on many threads at once.
std::optional<std::string> read(const std::filesystem::path& url);

}  // namespace mavrelund::AudioFileInstanceID
