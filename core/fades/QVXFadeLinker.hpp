#pragma once

// Prepares one track's clips and fade read records for a writer that attaches fades to
// clips: picks each clip's fade-in and fade-out record, lengthens clips so that both sides
// of every crossfade cover it, optionally trims overlaps that no fade accounts for, and
// reports what it cannot represent as notices instead of failing.

#include "core/fades/QVXCrossfadePairIndex.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXReadFade.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace mavrelund::QVXFadeLinker {

struct Linked {
    // Same length and order as the clips given.
    std::vector<QVXNestedClip> clips;
    // By clip index.
    std::map<std::int64_t, QVXReadFade> fadeIn;
    std::map<std::int64_t, QVXReadFade> fadeOut;
    // Clip ends moved later and clip starts moved earlier; a clip extended into two
    // crossfades counts twice.
    std::int64_t extendedCount = 0;
    std::int64_t trimmedCount = 0;
    // In the order in which they arose.
    std::vector<QVXConversionNotice> notices;

    bool operator==(const Linked&) const = default;
};
MAVRELUND_FIELDS(Linked, clips, fadeIn, fadeOut, extendedCount, trimmedCount, notices)

// Never fails. Records whose direction is not "fade_in", "fade_out" or "crossfade" are
// ignored; a crossfade that cannot be placed is omitted with a notice, an extension that
// would need source material the clip does not have is skipped with a notice.
Linked link(const std::vector<QVXNestedClip>& clips, const std::vector<QVXReadFade>& fades,
            bool trimOverlaps);

}  // namespace mavrelund::QVXFadeLinker
