#pragma once

// The leaf key of a clip: a byte string, equal for two clips exactly when they agree in
// everything the QVX clip object carries apart from identity, media file and channel.
// Callers compare keys byte for byte or use them as lookup keys; keys are never stored.
//
// The key is the compact, key-sorted JSON text of the clip's encoding with every number in
// one fixed form: every zero is the integer 0, and a double with a whole value that fits a
// 64-bit integer is written as that integer, so equal numbers always give equal bytes.

#include "core/model/QVXFade.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

class QVXLeafKeyError : public Error {
  public:
    enum class Kind : std::uint8_t {
        // A NaN or infinite number at `text`, the JSON path of the value.
        nonFinite,
        // The JSON writer refused the rebuilt tree; `text` says why.
        unencodable,
        // The clip has takes, an assembly or material members: it is not one leaf clip.
        nestedGraph,
    };

    QVXLeafKeyError(Kind kind, std::string text);

    // Equal when the cases are equal and, for the first two, their texts.
    bool operator==(const QVXLeafKeyError& other) const;

    Kind kind;
    std::string text;
};

namespace QVXJSONCodec {

// The key of `clip` placed with `fades` (its own fades are not used). The clip's name,
// source file, pool and event identifiers, authored window and channel fields do not take
// part, nor do the fades' source indexes and regions; `silencedByOverlap` does. Throws
// QVXLeafKeyError.
Bytes makeLeafKey(const QVXNestedClip& clip, const std::vector<QVXFade>& fades);
// The same; every temporary of the computation is freed when it returns.
Bytes leafKey(const QVXNestedClip& clip, const std::vector<QVXFade>& fades);

}  // namespace QVXJSONCodec

}  // namespace mavrelund
