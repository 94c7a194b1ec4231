#pragma once

#include "core/model/ClipGainBreakpoint.hpp"
#include "core/model/QVXClipAlternatives.hpp"
#include "core/model/QVXColor.hpp"
#include "core/model/QVXMIDISource.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXPitchState.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"
#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One clip placement as an import adapter reads it, before the common import assembly
// turns it into a model clip on its track; a record with MIDI content is a MIDI clip.
// Positions are session samples. The record accepts any values: an end before the start, a
// negative source-in or a source channel of 0 are carried as they are.
struct QVXReadClip {
    struct ExactGainBreakpoint {
        double position = 0.0;
        double dB = 0.0;
        std::int64_t shape = 0;

        bool operator==(const ExactGainBreakpoint&) const = default;
    };
    struct SysEx {
        std::int64_t tick = 0;
        Bytes data;

        bool operator==(const SysEx&) const = default;
    };

    // Records are grouped by it.
    std::string trackID;
    std::string track;
    // The clip's name.
    std::optional<std::string> region;
    std::int64_t start = 0;
    std::optional<std::int64_t> duration;
    // Decides the end when present; `duration` then still decides the length.
    std::optional<std::int64_t> end;
    // The track channel, for material the source splits per channel.
    std::optional<std::int64_t> channelIndex;
    std::optional<std::string> sourceFile;
    // Absent counts as 0.
    std::optional<std::int64_t> sourceIn;
    std::optional<double> clipGainDB;
    std::optional<std::vector<ClipGainBreakpoint>> clipGainBreakpoints;
    std::optional<std::vector<ExactGainBreakpoint>> exactClipGainBreakpoints;
    // Counted from 1; the model counts from 0.
    std::optional<std::int64_t> sourceFileChannel;
    std::optional<bool> muted;
    std::optional<std::uint8_t> clipColorR;
    std::optional<std::uint8_t> clipColorG;
    std::optional<std::uint8_t> clipColorB;
    std::optional<QVXClipColorIntent> clipColorIntent;
    std::optional<std::string> playlistName;
    std::optional<std::string> alternativeID;
    std::optional<std::string> sourceEventID;
    double playRate = 1.0;
    std::optional<QVXClipAssembly> assembly;
    std::optional<std::string> sourcePoolID;
    std::optional<double> exactStartSamples;
    std::optional<double> exactEndSamples;
    std::optional<double> exactSourceInSamples;
    std::optional<double> exactSourceDurationSamples;
    std::optional<std::int64_t> syncOffsetSamples;
    std::optional<double> exactSyncOffsetSamples;
    std::optional<std::int64_t> tickPosition;
    std::optional<std::vector<QVXMIDINote>> midiNotes;
    std::optional<std::vector<QVXMIDIController>> midiControllers;
    std::optional<std::int64_t> midiLengthTicks;
    std::optional<std::vector<SysEx>> midiSysex;
    std::optional<QVXClipAlternatives> alternatives;
    std::optional<std::int64_t> sourceLane;
    std::optional<std::int64_t> compFreshness;
    std::optional<std::int64_t> sourceRowOrdinal;
    std::optional<bool> sourceRowCoversNext;
    std::optional<std::int64_t> sourceRowLink;
    std::optional<std::int64_t> sourceRowLayer;
    bool preservePitch = false;
    std::optional<QVXSourceTimeCurve> sourceTimeCurve;
    std::optional<QVXStretchAlgorithm> stretchAlgorithm;
    double pitchSemis = 0.0;
    std::optional<QVXPitchState> pitchState;
    std::optional<bool> steinbergMusicalMode;

    // `end`, else `start` + `duration`, else `start`; none when the sum does not fit.
    std::optional<std::int64_t> resolvedEnd() const;
    // `duration`, else `end` - `start`, else 0; none when the difference does not fit.
    std::optional<std::int64_t> resolvedDuration() const;
    // The colour when all three parts are present.
    std::optional<QVXColor> clipColor() const;

    // Reads the record from its JSON reading form. Throws QVXError under `path` at the first
    // member that is missing (when required), of the wrong type or out of range.
    static QVXReadClip fromJSON(const JSONValue& value, const std::string& path = "$");

    bool operator==(const QVXReadClip&) const = default;
};
MAVRELUND_FIELDS(QVXReadClip::ExactGainBreakpoint, position, dB, shape)
MAVRELUND_FIELDS(QVXReadClip::SysEx, tick, data)
MAVRELUND_FIELDS(QVXReadClip, trackID, track, region, start, duration, end, channelIndex,
                 sourceFile, sourceIn, clipGainDB, clipGainBreakpoints, exactClipGainBreakpoints,
                 sourceFileChannel, muted, clipColorR, clipColorG, clipColorB, clipColorIntent,
                 playlistName, alternativeID, sourceEventID, playRate, assembly, sourcePoolID,
                 exactStartSamples, exactEndSamples, exactSourceInSamples,
                 exactSourceDurationSamples, syncOffsetSamples, exactSyncOffsetSamples,
                 tickPosition, midiNotes, midiControllers, midiLengthTicks, midiSysex, alternatives,
                 sourceLane, compFreshness, sourceRowOrdinal, sourceRowCoversNext, sourceRowLink,
                 sourceRowLayer, preservePitch, sourceTimeCurve, stretchAlgorithm, pitchSemis,
                 pitchState, steinbergMusicalMode)

}  // namespace mavrelund
