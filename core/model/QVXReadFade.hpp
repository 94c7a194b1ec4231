#pragma once

#include "core/model/QVXFadeCurve.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// One fade as a producer finds it, placed on a track's timeline and tied to the clips that
// own it, with every curve fact the source gives; the fade linker turns these into the
// clips' fades. The record accepts any values (any direction text, an end before the
// start, a crossfade middle outside 0...1); the rules of the model fade apply only after
// linking.
struct QVXReadFade {
    std::optional<std::string> trackID;
    // The track channel, for material the source splits per channel.
    std::optional<std::int64_t> channelIndex;
    std::string track;
    // The name of the clip the fade belongs to.
    std::optional<std::string> region;
    std::optional<std::string> playlistName;
    std::optional<std::string> alternativeID;
    std::int64_t start = 0;
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> duration;
    // "fade_in", "fade_out" or "crossfade".
    std::string direction;
    std::optional<std::string> curveSlope;
    double shape = 0.0;
    double curvature = 0.0;
    // False: `curvature` is a placeholder.
    bool curvatureIsKnown = false;
    std::optional<double> rppFamily;
    std::optional<QVXCurveSlot> nativeCurveSlot;
    std::optional<QVXTransitionSourceCurves> sourceTransitionCurves;
    // Fraction of the crossfade's length.
    std::optional<double> crossfadeMid;
    std::optional<QVXCrossfadeCurves> crossfadeCurves;
    // Positions, in the producer's clip list of the track, of the clips that own the fade.
    std::optional<std::vector<std::int64_t>> ownerClipIndices;
    bool ownerClipIndicesOrdered = false;
    std::optional<double> exactDurationSamples;
    std::optional<std::uint64_t> steinbergCrossfadeFlags;
    std::optional<std::int64_t> crossfadeForm;
    std::optional<std::string> presetType;

    // `end`, else `start` + `duration`, else `start`; none when the sum does not fit.
    std::optional<std::int64_t> resolvedEnd() const;
    // `duration`, else `end` - `start`, else 0; none when the difference does not fit.
    std::optional<std::int64_t> resolvedDuration() const;
    // The same value as `resolvedEnd`, for callers that must rule out overflowing positions.
    std::optional<std::int64_t> checkedEnd() const { return resolvedEnd(); }

    // Reads the record from its JSON reading form. Throws QVXError under `path` at the first
    // member that is missing (when required), of the wrong type or malformed.
    static QVXReadFade fromJSON(const JSONValue& value, const std::string& path = "$");

    bool operator==(const QVXReadFade&) const = default;
};
MAVRELUND_FIELDS(QVXReadFade, trackID, channelIndex, track, region, playlistName, alternativeID,
                 start, end, duration, direction, curveSlope, shape, curvature, curvatureIsKnown,
                 rppFamily, nativeCurveSlot, sourceTransitionCurves, crossfadeMid, crossfadeCurves,
                 ownerClipIndices, ownerClipIndicesOrdered, exactDurationSamples,
                 steinbergCrossfadeFlags, crossfadeForm, presetType)

// One read record per distinct fade of the clips on the session's tracks (the tracks' own
// clip lists only, not playlists or alternatives), in track, clip and fade order. Fades with
// the same track id, direction, start and duration count once: the first wins.
std::vector<QVXReadFade> derivedReadFades(const QVXSession& session);

}  // namespace mavrelund
