#include "core/pool/QVXSessionMIDISources.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/SessionCases.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mavrelund {
namespace {

using testing::expectValidateResults;
using testing::invalid;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t twoTo62 = std::int64_t{1} << 62;

QVXMIDISource& source(QVXSession& s) {
    return s.midiSources[0];
}

QVXMIDIClip& clip(QVXSession& s) {
    return s.tracks[0].midiClips[0];
}

QVXMIDINote note(std::int64_t startTick, std::int64_t durTick,
                 std::optional<std::int64_t> startSamples = std::nullopt,
                 std::optional<std::int64_t> durationSamples = std::nullopt) {
    QVXMIDINote result;
    result.startTick = startTick;
    result.durTick = durTick;
    result.startSamples = startSamples;
    result.durationSamples = durationSamples;
    return result;
}

QVXMIDIController controller(std::vector<std::int64_t> ticks,
                             std::optional<std::vector<std::int64_t>> samples) {
    QVXMIDIController result;
    for (const std::int64_t tick : ticks)
        result.breakpoints.push_back({tick, 0});
    result.breakpointSamples = std::move(samples);
    return result;
}

QVXMIDISource namedSource(std::string id) {
    QVXMIDISource result;
    result.id = std::move(id);
    return result;
}

TEST(QVXMIDIRules, Sources) {
    expectValidateResults({
        {"notes with sample positions",
         [](QVXSession& s) {
             source(s).notes = {note(0, 10, 0, 5), note(10, 10, 5, 5)};
         },
         std::nullopt},
        {"source without notes", [](QVXSession& s) { source(s).notes.clear(); }, std::nullopt},
        {"empty source id before its notes",
         [](QVXSession& s) {
             QVXMIDISource empty = namedSource("");
             empty.notes = {note(-1, 0)};
             s.midiSources.push_back(empty);
         },
         invalid("$.session.midiSources[1].id", "source ID must not be empty")},
        {"repeated source id",
         [](QVXSession& s) {
             s.midiSources.push_back(namedSource("m2"));
             s.midiSources.push_back(namedSource("m1"));
         },
         invalid("$.session.midiSources[2].id", "duplicate MIDI source ID 'm1'")},
        {"negative length in ticks", [](QVXSession& s) { source(s).lengthTick = -1; },
         invalid("$.session.midiSources[0].lengthTick", "must not be negative")},
        {"negative length in samples", [](QVXSession& s) { source(s).lengthSamples = -1; },
         invalid("$.session.midiSources[0].lengthSamples", "must not be negative")},
        {"negative note start",
         [](QVXSession& s) {
             source(s).notes = {note(0, 1), note(-1, 1)};
         },
         invalid("$.session.midiSources[0].notes[1][0]", "must not be negative")},
        {"negative note duration", [](QVXSession& s) { source(s).notes = {note(0, -1)}; },
         invalid("$.session.midiSources[0].notes[0][2]", "must not be negative")},
        {"note end overflows", [](QVXSession& s) { source(s).notes = {note(twoTo62, twoTo62)}; },
         invalid("$.session.midiSources[0].notes[0]",
                 "note end exceeds the supported integer range")},
        {"note end at the largest integer",
         [](QVXSession& s) {
             source(s).notes = {note(int64Max - 1, 1)};
             source(s).lengthTick.reset();
         },
         std::nullopt},
        {"start samples without duration samples",
         [](QVXSession& s) { source(s).notes = {note(0, 1, -5, std::nullopt)}; },
         invalid("$.session.midiSources[0].notes[0]",
                 "startSamples and durationSamples must be present together")},
        {"negative start samples", [](QVXSession& s) { source(s).notes = {note(0, 1, -1, 1)}; },
         invalid("$.session.midiSources[0].noteSamples[0][0]", "must not be negative")},
        {"negative duration samples", [](QVXSession& s) { source(s).notes = {note(0, 1, 1, -1)}; },
         invalid("$.session.midiSources[0].noteSamples[0][1]", "must not be negative")},
        {"sample note end overflows",
         [](QVXSession& s) { source(s).notes = {note(0, 1, int64Max, 1)}; },
         invalid("$.session.midiSources[0].noteSamples[0]",
                 "sample note end exceeds the supported integer range")},
        {"sample positions on some notes only",
         [](QVXSession& s) {
             source(s).notes = {note(0, 1, 0, 1), note(1, 1)};
         },
         invalid("$.session.midiSources[0].noteSamples",
                 "sample positions must be present for every note or omitted")},
        {"controller with matching sample positions",
         [](QVXSession& s) {
             source(s).controllers = {controller({0, 5}, std::vector<std::int64_t>{0, 3})};
         },
         std::nullopt},
        {"controller with fewer sample positions",
         [](QVXSession& s) {
             source(s).controllers = {controller({0}, std::nullopt),
                                      controller({0, 1, 2}, std::vector<std::int64_t>{0, 1})};
         },
         invalid("$.session.midiSources[0].controllers[1].breakpoints",
                 "sample positions must match breakpoint count")},
        {"negative breakpoint tick",
         [](QVXSession& s) {
             source(s).controllers = {controller({0, -3}, std::nullopt)};
         },
         invalid("$.session.midiSources[0].controllers[0].breakpoints[1][0]",
                 "must not be negative")},
        {"negative breakpoint sample",
         [](QVXSession& s) {
             source(s).controllers = {controller({0, 1}, std::vector<std::int64_t>{-1, 0})};
         },
         invalid("$.session.midiSources[0].controllers[0].breakpointSamples[0]",
                 "must not be negative")},
        {"negative system-exclusive tick",
         [](QVXSession& s) {
             source(s).sysex = {QVXMIDISysEx(0, {}, 0), QVXMIDISysEx(-1, {}, 0)};
         },
         invalid("$.session.midiSources[0].sysex[1].tick", "must not be negative")},
        {"negative system-exclusive position",
         [](QVXSession& s) { source(s).sysex = {QVXMIDISysEx(0, {}, -1)}; },
         invalid("$.session.midiSources[0].sysex[0].positionSamples", "must not be negative")},
    });
}

// A writer finds a MIDI clip's source with `midiSource`; it must find exactly the source that
// validation matched the clip to.
TEST(QVXMIDIRules, LookupFindsTheSourceValidationAccepted) {
    struct Case {
        const char* name;
        std::string sourceID;
        std::string clipSourceID;
        bool accepted;
    };
    const Case cases[] = {
        {"same form", "Caf\u00e9", "Caf\u00e9", true},
        {"decomposed clip, precomposed source", "Caf\u00e9", "Cafe\u0301", true},
        {"precomposed clip, decomposed source", "Cafe\u0301", "Caf\u00e9", true},
        {"letter case differs", "Caf\u00e9", "CAF\u00c9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session = testing::validSession();
        source(session).id = c.sourceID;
        clip(session).sourceID = c.clipSourceID;
        const auto problem = testing::problemOf([&] { QVXModelValidation::validate(session); });
        EXPECT_EQ(!problem.has_value(), c.accepted);
        const auto found = midiSource(session, c.clipSourceID);
        ASSERT_EQ(found.has_value(), c.accepted);
        if (found) {
            EXPECT_EQ(found->id, c.sourceID);
        }
    }
}

TEST(QVXMIDIRules, ClipWindows) {
    expectValidateResults({
        {"dangling source id", [](QVXSession& s) { clip(s).sourceID = "m9"; },
         invalid("$.session.tracks[0].midiClips[0].sourceID", "dangling MIDI source ID 'm9'")},
        {"empty source id", [](QVXSession& s) { clip(s).sourceID = ""; },
         invalid("$.session.tracks[0].midiClips[0].sourceID", "source ID must not be empty")},
        {"no MIDI sources at all", [](QVXSession& s) { s.midiSources.clear(); },
         invalid("$.session.tracks[0].midiClips[0].sourceID", "dangling MIDI source ID 'm1'")},
        {"negative source lane", [](QVXSession& s) { clip(s).sourceLane = -1; },
         invalid("$.session.tracks[0].midiClips[0].sourceLane", "must not be negative")},
        {"negative length", [](QVXSession& s) { clip(s).lengthTick = -1; },
         invalid("$.session.tracks[0].midiClips[0].lengthTick", "must not be negative")},
        {"negative length in samples", [](QVXSession& s) { clip(s).lengthSamples = -1; },
         invalid("$.session.tracks[0].midiClips[0].lengthSamples", "must not be negative")},
        {"tick window overflows",
         [](QVXSession& s) {
             clip(s).sourceOffsetTick = int64Max;
             clip(s).loop = true;
         },
         invalid("$.session.tracks[0].midiClips[0]",
                 "MIDI source window exceeds the supported integer range")},
        {"window past the source",
         [](QVXSession& s) {
             source(s).lengthTick = 960;
             clip(s).sourceOffsetTick = 100;
             clip(s).lengthTick = 900;
         },
         invalid("$.session.tracks[0].midiClips[0]", "source window exceeds MIDI source length")},
        {"looping window past the source",
         [](QVXSession& s) {
             source(s).lengthTick = 960;
             clip(s).sourceOffsetTick = 100;
             clip(s).lengthTick = 900;
             clip(s).loop = true;
         },
         std::nullopt},
        {"window over a source without length",
         [](QVXSession& s) {
             source(s).lengthTick.reset();
             clip(s).lengthTick = twoTo62;
         },
         std::nullopt},
        {"negative offset inside the source", [](QVXSession& s) { clip(s).sourceOffsetTick = -10; },
         std::nullopt},
        {"sample window overflows even when looping",
         [](QVXSession& s) {
             clip(s).sourceOffsetSamples = int64Max;
             clip(s).lengthSamples = 1;
             clip(s).loop = true;
         },
         invalid("$.session.tracks[0].midiClips[0]",
                 "sample source window exceeds the supported integer range")},
        {"sample window past the source",
         [](QVXSession& s) {
             source(s).lengthSamples = 48000;
             clip(s).sourceOffsetSamples = 1;
             clip(s).lengthSamples = 48000;
         },
         invalid("$.session.tracks[0].midiClips[0]",
                 "sample source window exceeds MIDI source length")},
        {"sample window with only a length",
         [](QVXSession& s) {
             source(s).lengthSamples = 10;
             clip(s).lengthSamples = 48000;
         },
         std::nullopt},
        {"clip of a MIDI payload",
         [](QVXSession& s) {
             QVXTrackAlternatives alternatives;
             alternatives.identities = {{"a", "A", QVXIdentityOrigin::native, {}, {}}};
             alternatives.midi = {{"a", {clip(s), clip(s)}, {}}};
             alternatives.midi[0].clips[1].sourceID = "m9";
             s.tracks[1].alternatives = alternatives;
         },
         invalid("$.session.tracks[1].alternatives.midi[0].clips[1].sourceID",
                 "dangling MIDI source ID 'm9'")},
        {"clip of a MIDI playlist",
         [](QVXSession& s) {
             s.tracks[1].midiPlaylists = {{"Alt", {clip(s)}, {}}};
             s.tracks[1].midiPlaylists[0].clips[0].lengthTick = -5;
         },
         invalid("$.session.tracks[1].midiPlaylists[0].clips[0].lengthTick",
                 "must not be negative")},
        {"MIDI clip of a pool clip",
         [](QVXSession& s) {
             QVXMIDIClip pooled = clip(s);
             pooled.sourceID = "m9";
             s.poolClips = {QVXPoolClip("p", "Riff", QVXNestedClip(), pooled)};
         },
         invalid("$.session.poolClips[0].midi.sourceID", "dangling MIDI source ID 'm9'")},
    });
}

}  // namespace
}  // namespace mavrelund
