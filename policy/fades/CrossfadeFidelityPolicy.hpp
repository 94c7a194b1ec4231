#pragma once

// Rules every target applies to crossfades before it writes them: crossfades whose two sides
// are exact straight lines over one whole-sample window become plain "equal_gain" crossfades,
// and the crossfade data a target adapter will simplify is summed up in at most two notices.

#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXFadeGeometry;
struct QVXSession;

// A notice that crossfade data will be simplified by a target adapter.
struct QVXCrossfadeDowngradeDiagnostic {
    enum class Kind { shape, fractionalTiming };

    Kind kind = Kind::shape;
    // The complete sentence for the user.
    std::string message;

    bool operator==(const QVXCrossfadeDowngradeDiagnostic&) const = default;

    // The stable code under which the diagnostic is filed in a message's log-only part.
    static std::string_view logOnlyCode(Kind kind);

    // At most one `shape` then one `fractionalTiming` diagnostic for the crossfades of the
    // tracks' clips and playlists of `session`, written by the adapter `targetName` ("RPP",
    // "PTX"); fractional overlaps are reported only for "PTX" in any case. Each crossfade counts
    // once, by its source index or, without one, by its position, form, midpoint and preset.
    static std::vector<QVXCrossfadeDowngradeDiagnostic> collect(const QVXSession& session,
                                                                const std::string& targetName);
};

// Whether `geometry` is an exact straight side of `duration` samples: frame [0, D, 0, 1] with
// D rounding to `duration`, two or three points from (0, start gain) to (about D, end gain),
// a third point exactly at the frame's middle with gain 0.5.
bool isCanonicalLinearSide(const QVXFadeGeometry& geometry, bool incoming, double duration);

// `session` with every crossfade whose two sides are exact straight lines over the same
// whole-sample window (linear interpolation, overlap fraction absent or one half) rewritten as
// a plain "equal_gain" crossfade over that window, without side curves or exact duration.
// Every list, group member and take is visited; other fields keep their values.
QVXSession normalizingLinearCrossfades(QVXSession session);

}  // namespace mavrelund
