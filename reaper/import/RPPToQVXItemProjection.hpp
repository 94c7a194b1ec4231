#pragma once

#include "core/messages/UserMessageKey.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct PoolRegistry;
struct RPPEnvPoint;
struct RPPItem;
struct RPPPreflightReport;

// The REAPER item projection: items and takes into clips, the calculations they need, and
// the finalization of each track's clip list.
namespace RPPToQVXItemProjection {

// One loss of the item projection; the core turns it into a report entry.
struct Diagnostic {
    std::string category;
    std::string message;
    std::optional<UserMessageKey> userMessageKey;

    bool operator==(const Diagnostic&) const = default;
};

struct Result {
    QVXNestedClip clip;
    // An inactive take's source file name -> its path.
    std::map<std::string, std::string> takeSourcePaths;
    std::vector<Diagnostic> diagnostics;
};

// Where the sources of inactive takes are registered: the import's pool, its report and the
// owner name for the report's entries.
struct MediaRegistration {
    PoolRegistry* registry = nullptr;
    RPPPreflightReport* report = nullptr;
    std::string ownerName;
};

// The inputs of one assembly besides the item.
struct AssemblyInputs {
    std::string sourceFile;
    std::optional<std::string> sourcePoolID;
    // Only used in synthesized take identities.
    std::string sourceLabel;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t sourceIn = 0;
    std::int64_t sampleRate = 48000;
    bool isVideoItem = false;
    bool placeOnSourceLane = false;
    std::optional<std::int64_t> tickPosition;
    std::optional<std::string> projectDirectory;
    std::optional<std::vector<double>> projectPitchMode;
    bool exactTiming = false;
    std::int64_t sourceSampleRate = 0;
    bool sourceSampleRateUnknown = true;
    std::int64_t sourceLengthSamples = 0;
    bool sourceLengthUnknown = true;
};

// One REAPER audio or video item (with its takes) as one clip, with a diagnostic for
// everything that is not carried. Never throws.
Result assemble(const RPPItem& item, const AssemblyInputs& inputs, MediaRegistration& registration);

// The clip's stretch algorithm and pitch state from its pitch-shift mode (or the project's).
void stretchAndPitchState(QVXNestedClip& clip,
                          const std::optional<std::vector<double>>& defaultPitchMode);

// The clip's source time curve from the item's stretch markers; none when the markers cannot
// be carried as one.
std::optional<QVXSourceTimeCurve> sourceTimeCurve(const RPPItem& item, std::int64_t start,
                                                  std::int64_t end, std::int64_t sampleRate,
                                                  std::int64_t sourceSampleRate, bool suppress,
                                                  double sourceOffset, std::int64_t sourceLimit,
                                                  bool waive);

// Item time to source time through the item's stretch markers (seconds), and back.
double itemTimeToSourceTime(const RPPItem& item, double t);
double sourceTimeToItemTime(const RPPItem& item, double s);

// The value of a non-empty, position-sorted envelope at `x`.
double envelopeValue(const std::vector<RPPEnvPoint>& points, double x);

// The clip's gain breakpoints from a sorted, non-empty take-volume envelope over the window
// [w0, w1] of envelope time; the exact twins are appended to `exact`. None when the window is
// not usable or a position does not fit.
std::optional<std::vector<QVXGainBreakpoint>> takeGainBreakpoints(
    const std::vector<RPPEnvPoint>& points, const QVXNestedClip& clip, const RPPItem& item,
    std::int64_t sampleRate, std::int64_t sourceIn, std::vector<QVXExactGainBreakpoint>& exact,
    double w0, double w1);

// Orders one track's (or lane's) clips, removes the one-sample overshoot rounding leaves where
// two items touch, merges the fade-out and fade-in of partly overlapping clips into one shared
// crossfade where their overlap modes allow, and clears the exact playback geometry the
// assembly left on each clip for this pass.
std::vector<QVXNestedClip> finalizeTrackClips(std::vector<QVXNestedClip> clips);

}  // namespace RPPToQVXItemProjection

}  // namespace mavrelund
