#pragma once

#include <string>
#include <vector>

namespace mavrelund {

struct QVXFade;
struct QVXNestedClip;

namespace QVXJSONCodec {

// The document form of `fades` alone: the clip object the codec writes for a clip that
// holds only these fades, with sorted keys. The clip names the occasion; none of its other
// fields enter the result, so equal fades give equal bytes whatever clip carries them.
// Throws QVXError nonFiniteValue when a fade holds a number the document cannot carry.
std::string encodedClipFades(const QVXNestedClip& clip, const std::vector<QVXFade>& fades);

}  // namespace QVXJSONCodec
}  // namespace mavrelund
