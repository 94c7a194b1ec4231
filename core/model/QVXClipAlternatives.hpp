#pragma once

#include "core/model/QVXAlternatives.hpp"
#include "platform/FieldList.hpp"
#include "platform/Indirect.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXNestedClip;

// One take of a clip: an identity like a track alternative's, the source lane it sat on and
// the take's own clip.
struct QVXTake {
    std::string id;
    std::optional<std::string> name;
    QVXIdentityOrigin origin = QVXIdentityOrigin::native;
    std::optional<std::string> sourceToken;
    std::optional<std::int64_t> sourceLane;
    // A clip holds its takes and each take a clip, so the clip lives on the heap.
    Indirect<QVXNestedClip> clip;

    bool operator==(const QVXTake&) const = default;
};
MAVRELUND_FIELDS(QVXTake, id, name, origin, sourceToken, sourceLane, clip)

// The takes of a clip, with the one that plays.
struct QVXClipAlternatives {
    std::vector<QVXTake> takes;
    // Not range-checked by the record; the model validation checks it.
    std::int64_t activeTakeIndex = 0;

    bool operator==(const QVXClipAlternatives&) const = default;
};
MAVRELUND_FIELDS(QVXClipAlternatives, takes, activeTakeIndex)

}  // namespace mavrelund
