#pragma once

#include "core/model/QVXAlternatives.hpp"
#include "core/model/QVXTimebaseMode.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// The position among `identities` of the alternative that plays. For a single playback its
// stored index as it is (not range-checked: unvalidated values must not fail); for a lane set
// the first identity, in identity order, whose id is playing; none when no listed id names an
// identity.
std::optional<std::int64_t> activeIdentityIndex(
    const QVXAlternativePlayback& playback, const std::vector<QVXAlternativeIdentity>& identities);

// The timebase of an alternative: its own mode unless that is absent or inherit, in which case
// the track's (which may be absent itself).
std::optional<QVXTimebaseMode> effectiveTimebase(const std::optional<QVXTimebaseMode>& trackMode,
                                                 const std::optional<QVXTimebaseMode>& payloadMode);

}  // namespace mavrelund
