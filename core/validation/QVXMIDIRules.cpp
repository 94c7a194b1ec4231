#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXValidationSupport.hpp"
#include "platform/CheckedArithmetic.hpp"

namespace mavrelund::QVXModelValidation {
namespace {

const std::string negativeReason = "must not be negative";

void validateNotes(const QVXMIDISource& source, const std::string& m) {
    std::size_t withSamples = 0;
    for (std::size_t k = 0; k < source.notes.size(); ++k) {
        const QVXMIDINote& note = source.notes[k];
        const std::string n = elementPath(m + ".notes", k);
        if (note.startTick < 0)
            failInvalid(n + "[0]", negativeReason);
        if (note.durTick < 0)
            failInvalid(n + "[2]", negativeReason);
        if (!checkedAdd(note.startTick, note.durTick))
            failInvalid(n, "note end exceeds the supported integer range");
        if (note.startSamples.has_value() != note.durationSamples.has_value())
            failInvalid(n, "startSamples and durationSamples must be present together");
        const std::string samples = elementPath(m + ".noteSamples", k);
        if (note.startSamples && *note.startSamples < 0)
            failInvalid(samples + "[0]", negativeReason);
        if (note.durationSamples && *note.durationSamples < 0)
            failInvalid(samples + "[1]", negativeReason);
        if (note.startSamples && note.durationSamples) {
            if (!checkedAdd(*note.startSamples, *note.durationSamples))
                failInvalid(samples, "sample note end exceeds the supported integer range");
            ++withSamples;
        }
    }
    if (withSamples != 0 && withSamples != source.notes.size()) {
        failInvalid(m + ".noteSamples",
                    "sample positions must be present for every note or omitted");
    }
}

void validateControllers(const QVXMIDISource& source, const std::string& m) {
    for (std::size_t c = 0; c < source.controllers.size(); ++c) {
        const QVXMIDIController& controller = source.controllers[c];
        const std::string x = elementPath(m + ".controllers", c);
        if (controller.breakpointSamples &&
            controller.breakpointSamples->size() != controller.breakpoints.size()) {
            failInvalid(x + ".breakpoints", "sample positions must match breakpoint count");
        }
        for (std::size_t b = 0; b < controller.breakpoints.size(); ++b) {
            if (controller.breakpoints[b].tick < 0)
                failInvalid(elementPath(x + ".breakpoints", b) + "[0]", negativeReason);
        }
        if (!controller.breakpointSamples)
            continue;
        for (std::size_t s = 0; s < controller.breakpointSamples->size(); ++s) {
            if ((*controller.breakpointSamples)[s] < 0)
                failInvalid(elementPath(x + ".breakpointSamples", s), negativeReason);
        }
    }
}

void validateSysEx(const QVXMIDISource& source, const std::string& m) {
    for (std::size_t i = 0; i < source.sysex.size(); ++i) {
        const QVXMIDISysEx& message = source.sysex[i];
        const std::string y = elementPath(m + ".sysex", i);
        if (message.tick < 0)
            failInvalid(y + ".tick", negativeReason);
        if (message.positionSamples && *message.positionSamples < 0)
            failInvalid(y + ".positionSamples", negativeReason);
    }
}

}  // namespace

MIDISourceIndex validateMIDISources(const QVXSession& session) {
    MIDISourceIndex index;
    for (std::size_t i = 0; i < session.midiSources.size(); ++i) {
        const QVXMIDISource& source = session.midiSources[i];
        const std::string m = elementPath("$.session.midiSources", i);
        if (source.id.empty())
            failInvalid(m + ".id", "source ID must not be empty");
        if (!index.emplace(TextKey(source.id), i).second)
            failInvalid(m + ".id", "duplicate MIDI source ID '" + source.id + "'");
        if (source.lengthTick && *source.lengthTick < 0)
            failInvalid(m + ".lengthTick", negativeReason);
        if (source.lengthSamples && *source.lengthSamples < 0)
            failInvalid(m + ".lengthSamples", negativeReason);
        validateNotes(source, m);
        validateControllers(source, m);
        validateSysEx(source, m);
    }
    return index;
}

void validateMIDIClipWindow(const QVXMIDIClip& clip, const std::string& p,
                            const MIDISourceIndex& sourceIndex, const QVXSession& session) {
    const auto found = sourceIndex.find(TextKey(clip.sourceID));
    if (found == sourceIndex.end()) {
        failInvalid(p + ".sourceID", clip.sourceID.empty()
                                         ? std::string("source ID must not be empty")
                                         : "dangling MIDI source ID '" + clip.sourceID + "'");
    }
    const QVXMIDISource& source = session.midiSources[found->second];
    if (clip.sourceLane && *clip.sourceLane < 0)
        failInvalid(p + ".sourceLane", negativeReason);
    if (clip.lengthTick < 0)
        failInvalid(p + ".lengthTick", negativeReason);
    if (clip.lengthSamples && *clip.lengthSamples < 0)
        failInvalid(p + ".lengthSamples", negativeReason);

    const std::optional<std::int64_t> tickEnd = checkedAdd(clip.sourceOffsetTick, clip.lengthTick);
    if (!tickEnd)
        failInvalid(p, "MIDI source window exceeds the supported integer range");
    if (!clip.loop && source.lengthTick && *source.lengthTick < *tickEnd)
        failInvalid(p, "source window exceeds MIDI source length");

    if (!clip.sourceOffsetSamples || !clip.lengthSamples)
        return;
    const std::optional<std::int64_t> sampleEnd =
        checkedAdd(*clip.sourceOffsetSamples, *clip.lengthSamples);
    if (!sampleEnd)
        failInvalid(p, "sample source window exceeds the supported integer range");
    if (!clip.loop && source.lengthSamples && *source.lengthSamples < *sampleEnd)
        failInvalid(p, "sample source window exceeds MIDI source length");
}

void validateMIDIClipWindows(const std::vector<QVXMIDIClip>& clips, const std::string& basePath,
                             const MIDISourceIndex& sourceIndex, const QVXSession& session) {
    for (std::size_t k = 0; k < clips.size(); ++k)
        validateMIDIClipWindow(clips[k], elementPath(basePath, k), sourceIndex, session);
}

}  // namespace mavrelund::QVXModelValidation
