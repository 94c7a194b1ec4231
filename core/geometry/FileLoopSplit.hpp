#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// A looping clip counts source positions past the end of its file on an unwrapped axis:
// source position p plays file position p modulo the file length. Only looping clips with
// a sample-positioned source time curve of at least two points are handled; neither
// operation fails or reports.

// Whether clearing `loop` changes nothing audible: the clip's source window, read through
// its curve, stays inside [0, fileLength].
bool isLoopFree(const QVXNestedClip& clip, std::int64_t fileLength);

// One plain clip per pass of the source over the file, each with its own placement, source
// window, play rate, re-based curve, gain envelope and fades; none when the clip is not
// handled, does not wrap, or would need more passes than a split may produce.
std::optional<std::vector<QVXNestedClip>> fileLoopPieces(const QVXNestedClip& clip,
                                                         std::int64_t fileLength);

// The most pieces one split produces; a clip needing more is left looping.
inline constexpr std::int64_t kMaxFileLoopPieces = 1 << 18;

}  // namespace mavrelund
