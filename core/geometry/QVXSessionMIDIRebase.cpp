#include "core/geometry/QVXSessionMIDIRebase.hpp"

#include "core/model/QVXMIDISourceOriginError.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/DecimalInteger.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {
namespace {

using Shifts = std::map<TextKey, std::int64_t>;

constexpr std::string_view sourceOffsetTickKey = "ptx.sourceOffsetTick";

std::optional<std::int64_t> shiftOf(const Shifts& shifts, const std::string& sourceID) {
    const auto found = shifts.find(TextKey(sourceID));
    if (found == shifts.end())
        return std::nullopt;
    return found->second;
}

// Adds `shift` to `value` in place, or throws naming `field` when the sum leaves the range.
void shiftCoordinate(std::int64_t& value, std::int64_t shift, const std::string& sourceID,
                     const char* field) {
    const std::optional<std::int64_t> sum = checkedAdd(value, shift);
    if (!sum)
        throw QVXMIDISourceOriginError::overflow(sourceID, field);
    value = *sum;
}

void shiftCoordinate(std::optional<std::int64_t>& value, std::int64_t shift,
                     const std::string& sourceID, const char* field) {
    if (value)
        shiftCoordinate(*value, shift, sourceID, field);
}

// The amount that brings the smallest of `minimum` and 0 up to 0, or none when nothing lies
// below 0.
std::optional<std::int64_t> shiftFor(std::int64_t minimum, const std::string& sourceID,
                                     const char* field) {
    if (minimum >= 0)
        return std::nullopt;
    if (minimum == std::numeric_limits<std::int64_t>::min())
        throw QVXMIDISourceOriginError::overflow(sourceID, field);
    return -minimum;
}

void rebaseSource(QVXMIDISource& source, std::optional<std::int64_t> tickShift,
                  std::optional<std::int64_t> sampleShift) {
    const std::string& id = source.id;
    if (tickShift) {
        const std::int64_t shift = *tickShift;
        shiftCoordinate(source.lengthTick, shift, id, "tick length");
        for (QVXMIDINote& note : source.notes)
            shiftCoordinate(note.startTick, shift, id, "note tick");
        for (QVXMIDIController& controller : source.controllers) {
            for (QVXMIDIController::Breakpoint& point : controller.breakpoints)
                shiftCoordinate(point.tick, shift, id, "controller tick");
        }
        for (QVXMIDISysEx& message : source.sysex)
            shiftCoordinate(message.tick, shift, id, "SysEx tick");
        const auto offset = source.provenance.find(std::string(sourceOffsetTickKey));
        if (offset != source.provenance.end()) {
            // A value that is no number is not ours to judge and stays as it is.
            if (std::optional<std::int64_t> value = parseDecimalInteger(offset->second)) {
                shiftCoordinate(*value, shift, id, "pool-only tick offset");
                offset->second = std::to_string(*value);
            }
        }
    }
    if (sampleShift) {
        const std::int64_t shift = *sampleShift;
        shiftCoordinate(source.lengthSamples, shift, id, "sample length");
        for (QVXMIDINote& note : source.notes)
            shiftCoordinate(note.startSamples, shift, id, "note sample");
        for (QVXMIDIController& controller : source.controllers) {
            if (controller.breakpointSamples) {
                for (std::int64_t& position : *controller.breakpointSamples)
                    shiftCoordinate(position, shift, id, "controller sample");
            }
        }
        for (QVXMIDISysEx& message : source.sysex)
            shiftCoordinate(message.positionSamples, shift, id, "SysEx sample");
    }
}

void rebaseClip(QVXMIDIClip& clip, const Shifts& tickShifts, const Shifts& sampleShifts,
                const char* tickField, const char* sampleField) {
    if (const auto shift = shiftOf(tickShifts, clip.sourceID))
        shiftCoordinate(clip.sourceOffsetTick, *shift, clip.sourceID, tickField);
    if (const auto shift = shiftOf(sampleShifts, clip.sourceID))
        shiftCoordinate(clip.sourceOffsetSamples, *shift, clip.sourceID, sampleField);
}

}  // namespace

void rebaseNegativeMIDISources(QVXSession& session) {
    Shifts tickShifts;
    Shifts sampleShifts;
    for (const QVXMIDISource& source : session.midiSources) {
        std::int64_t tickMinimum = 0;
        std::int64_t sampleMinimum = 0;
        const auto lowerTick = [&](std::int64_t tick) {
            tickMinimum = std::min(tickMinimum, tick);
        };
        const auto lowerSample = [&](const std::optional<std::int64_t>& position) {
            if (position)
                sampleMinimum = std::min(sampleMinimum, *position);
        };
        for (const QVXMIDINote& note : source.notes) {
            lowerTick(note.startTick);
            lowerSample(note.startSamples);
        }
        for (const QVXMIDIController& controller : source.controllers) {
            for (const QVXMIDIController::Breakpoint& point : controller.breakpoints)
                lowerTick(point.tick);
            if (controller.breakpointSamples) {
                for (const std::int64_t position : *controller.breakpointSamples)
                    lowerSample(position);
            }
        }
        for (const QVXMIDISysEx& message : source.sysex) {
            lowerTick(message.tick);
            lowerSample(message.positionSamples);
        }
        // Several sources sharing an id all take the shift recorded last for it.
        if (const auto shift = shiftFor(tickMinimum, source.id, "tick origin"))
            tickShifts.insert_or_assign(TextKey(source.id), *shift);
        if (const auto shift = shiftFor(sampleMinimum, source.id, "sample origin"))
            sampleShifts.insert_or_assign(TextKey(source.id), *shift);
    }
    if (tickShifts.empty() && sampleShifts.empty())
        return;

    for (QVXMIDISource& source : session.midiSources)
        rebaseSource(source, shiftOf(tickShifts, source.id), shiftOf(sampleShifts, source.id));

    for (QVXPoolClip& poolClip : session.poolClips) {
        if (poolClip.midi) {
            rebaseClip(*poolClip.midi, tickShifts, sampleShifts, "retained tick offset",
                       "retained sample offset");
        }
    }

    for (QVXTrack& track : session.tracks) {
        for (QVXMIDIClip& clip : track.midiClips) {
            rebaseClip(clip, tickShifts, sampleShifts, "placement tick offset",
                       "placement sample offset");
        }
        for (QVXTrack::MIDIPlaylist& playlist : track.midiPlaylists) {
            for (QVXMIDIClip& clip : playlist.clips) {
                rebaseClip(clip, tickShifts, sampleShifts, "playlist tick offset",
                           "playlist sample offset");
            }
        }
        if (track.alternatives) {
            for (QVXAlternativePayload<QVXMIDIClip>& payload : track.alternatives->midi) {
                for (QVXMIDIClip& clip : payload.clips) {
                    rebaseClip(clip, tickShifts, sampleShifts, "alternative tick offset",
                               "alternative sample offset");
                }
            }
        }
    }
}

}  // namespace mavrelund
