#pragma once

#include "core/model/QVXMutedTopPolicy.hpp"
#include "platform/Error.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXNestedClip;
struct QVXSession;

// Decides which overlapping clips of one layer (a clip list, one playlist or one lane) sound
// where, by overlap mode, stacking order, muted-top policy and planned crossfades; and
// collapses stacks of identical clip copies to one audible copy.
namespace QVXAudioPlaybackResolver {

// One span during which one clip sounds; `start` < `end`.
struct Run {
    std::int64_t sourceIndex = 0;
    double start = 0;
    double end = 0;

    bool operator==(const Run&) const = default;
};

// A span during which two clips may sound together (a planned crossfade). Which index stands
// in which field plays no part.
struct Transition {
    std::int64_t outgoing = 0;
    std::int64_t incoming = 0;
    double start = 0;
    double end = 0;

    bool operator==(const Transition&) const = default;
};

class Failure final : public Error {
  public:
    enum class Case { invalidGeometry, missingMode, missingPriority, invalidTransition };

    Failure(Case failureCase, std::int64_t index);

    Case failureCase() const { return case_; }
    // The clip index, or the transition index for invalidTransition.
    std::int64_t index() const { return index_; }

    bool operator==(const Failure& other) const {
        return case_ == other.case_ && index_ == other.index_;
    }

  private:
    Case case_;
    std::int64_t index_;
};

// For each clip, the spans during which it sounds; ordered by clip index, then start.
// Positions are the exact sample positions where present. Throws Failure.
std::vector<Run> runs(const std::vector<QVXNestedClip>& clips, QVXMutedTopPolicy mutedTopPolicy,
                      const std::vector<Transition>& transitions);

// The playable identity of a clip: two clips with equal windows play the same material at the
// same place.
struct Window {
    TextKey pool;
    std::optional<std::string> playlist;
    std::optional<std::int64_t> channel;
    std::optional<std::int64_t> laneOrdinal;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t sourceIn = 0;
    double exactStart = 0;
    double exactEnd = 0;
    double exactSourceIn = 0;
    std::int64_t channelOffset = 0;
    std::int64_t channelCount = 0;

    // Doubles compare numerically: a zero of either sign is equal, a NaN never.
    bool operator==(const Window&) const = default;
};

// None for a clip without a pool file, a muted clip, an alwaysMix clip or a clip whose play
// rate is not exactly 1.
std::optional<Window> window(const QVXNestedClip& clip);

// Removes crossfades between identical copies and silences all but one copy of every stack
// of identical clips. The clips keep their order; nothing else changes.
std::vector<QVXNestedClip> collapseIdenticalStacks(const std::vector<QVXNestedClip>& clips);

// The same for every list of every audio track: its clips, each playlist, each audio
// alternative. Each list on its own.
void collapseIdenticalStacks(QVXSession& session);

}  // namespace QVXAudioPlaybackResolver
}  // namespace mavrelund
