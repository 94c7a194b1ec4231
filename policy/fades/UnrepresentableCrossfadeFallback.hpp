#pragma once

// The pass that replaces crossfade side curves a target cannot draw by the closest shape it
// offers, and turns a crossfade into a plain equal-power one where some side has no close
// shape. Every crossfade it changes is reported once, under "Fade data", with a
// `clip_fadeApproximated` message.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXFadeCurve;
struct QVXSession;
struct QVXSourceReadIssue;

// 21 gains at evenly spaced positions across a side curve of a crossfade, in time order: the
// points sorted by position (stably), positions clamped to 0...frame[1], interpolated
// linearly. None without geometry, for a frame other than four entries with a positive finite
// length, fewer than two points, a non-finite point, or a side that does not start at its
// start gain (1 outgoing, 0 incoming) and end at its end gain.
std::optional<std::vector<double>> resampledSideGains(const QVXFadeCurve& side, bool incoming);

// What a target tells the pass.
struct UnrepresentableCrossfadeTarget {
    // The display name in the messages ("REAPER", "Pro Tools"); it also picks the message's
    // target application.
    std::string name;
    // Whether the target draws the side as it is.
    std::function<bool(const QVXFadeCurve& side, bool incoming)> isRepresentable;
    // The closest target side for the resampled gains, or none.
    std::function<std::optional<QVXFadeCurve>(const QVXFadeCurve& side,
                                              const std::vector<double>& gains, bool incoming)>
        choose;
    // The final form of a side for the target.
    std::function<QVXFadeCurve(const QVXFadeCurve& side, bool incoming)> normalize;
    // The `rppFamily` of an equal-power fallback; none when `omitFallbackFamily` is set.
    double fallbackFamily = 0;
    bool omitFallbackFamily = false;
};

// `session` with its crossfades' unrepresentable sides replaced (see above). `reportedKeys`
// is shared by a whole run so that each crossfade is reported once; its issues are appended
// to `issues`.
QVXSession approximatingUnrepresentableCrossfades(QVXSession session,
                                                  const UnrepresentableCrossfadeTarget& target,
                                                  std::set<std::string>& reportedKeys,
                                                  std::vector<QVXSourceReadIssue>& issues);

}  // namespace mavrelund
