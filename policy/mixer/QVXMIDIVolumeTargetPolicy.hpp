#pragma once

// The saved MIDI volume and the MIDI volume lane of MIDI tracks as target writers need them:
// a notice where the saved "off" setting is lost, controller values, 0...1 fader values, and
// a lane turned into integer controller steps. Stateless; nothing reports errors, inputs that
// cannot be converted give no result.

#include "core/messages/UserMessageTarget.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXConversionNotice;
struct QVXMIDIVolumePoint;
struct QVXMIDIVolumeStatic;
struct QVXTrack;

namespace QVXMIDIVolumeTargetPolicy {

// One controller step: a sample position and a controller value 0...127.
using ControllerStep = std::pair<std::int64_t, std::int64_t>;

// One notice per owner (selection owner, else track id) of a `midi` track whose saved MIDI
// volume is off, in track order, named after the owner's first track.
std::vector<QVXConversionNotice> savedVolumeOffNotices(const std::vector<QVXTrack>& tracks,
                                                       UserMessageTarget target);

// The saved volume as a controller value: floor(min(value, 127)); none when absent, not
// finite or off (below 0).
std::optional<std::int64_t> staticMIDIValue(const std::optional<QVXMIDIVolumeStatic>& saved);

// (v + 0.5) / 127 for a controller value, a negative one counting as 0 and any above 126
// giving 1.
double normalizedStaticValue(std::int64_t value);

// min(x + 1, 127) / 127 for a lane value, 0 below -1.
double normalizedLaneValue(double value);

// The lane as controller steps with strictly increasing positions, ramps between points
// filled with one step per level; none for an empty lane, a value that is not finite, or
// positions whose distances leave the signed 64-bit range.
std::optional<std::vector<ControllerStep>> steppedCurve(
    const std::vector<QVXMIDIVolumePoint>& lane);

// The controller value of the lane (in position order) at `position`, interpolated between
// points; none before the first point, for a value that is not finite or for distances that
// leave the signed 64-bit range.
std::optional<std::int64_t> midiValueAt(const std::vector<QVXMIDIVolumePoint>& lane,
                                        std::int64_t position);

}  // namespace QVXMIDIVolumeTargetPolicy
}  // namespace mavrelund
