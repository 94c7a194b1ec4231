#include "core/geometry/QVXSessionMIDIRebase.hpp"
#include "core/model/QVXMIDISourceOriginError.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

QVXMIDINote note(std::int64_t tick, std::optional<std::int64_t> samples = std::nullopt) {
    QVXMIDINote result;
    result.startTick = tick;
    result.durTick = 50;
    result.startSamples = samples;
    result.durationSamples = samples ? std::optional<std::int64_t>(25) : std::nullopt;
    return result;
}

QVXMIDIClip clipOf(const std::string& sourceID, std::int64_t offsetTick,
                   std::optional<std::int64_t> offsetSamples = std::nullopt) {
    QVXMIDIClip clip;
    clip.sourceID = sourceID;
    clip.positionTick = 1000;
    clip.lengthTick = 400;
    clip.sourceOffsetTick = offsetTick;
    clip.sourceOffsetSamples = offsetSamples;
    clip.positionSamples = 500;
    return clip;
}

// One source "S" played from every kind of owner, and an untouched source "T".
QVXSession sessionWith(QVXMIDISource source) {
    QVXSession session;
    source.id = "S";
    session.midiSources.push_back(std::move(source));
    QVXMIDISource other;
    other.id = "T";
    other.notes = {note(5)};
    other.lengthTick = -3;  // a source without negative events is never touched
    session.midiSources.push_back(other);

    session.poolClips.push_back(QVXPoolClip("pc", "pool", QVXNestedClip{}, clipOf("S", 7, 70)));
    session.poolClips.push_back(QVXPoolClip("audio", "audio", QVXNestedClip{}));
    QVXTrack track("t1", "MIDI");
    track.midiClips = {clipOf("S", 0, 0), clipOf("T", 0, 0)};
    track.midiPlaylists = {{"Take 2", {clipOf("S", 20)}, std::nullopt}};
    QVXTrackAlternatives alternatives;
    alternatives.midi = {{"a", {clipOf("S", 30, 3)}, std::nullopt}};
    track.alternatives = alternatives;
    session.tracks.push_back(track);
    return session;
}

TEST(QVXSessionMIDIRebase, TickShiftMovesEventsAndEveryClipOffset) {
    QVXMIDISource source;
    source.lengthTick = 500;
    source.lengthSamples = 1000;
    source.notes = {note(-100), note(40)};
    QVXMIDIController controller;
    controller.breakpoints = {{-20, 1}, {0, 2}};
    controller.breakpointSamples = std::vector<std::int64_t>{3, 4};
    source.controllers = {controller};
    source.sysex = {QVXMIDISysEx(-50, {0x01}, 8)};
    source.provenance = {{"ptx.sourceOffsetTick", "-7"}, {"other", "-7"}};

    QVXSession session = sessionWith(source);
    const QVXSession before = session;
    rebaseNegativeMIDISources(session);

    const QVXMIDISource& moved = session.midiSources[0];
    EXPECT_EQ(moved.lengthTick, 600);
    EXPECT_EQ(moved.lengthSamples, 1000);  // no sample coordinate was negative
    EXPECT_EQ(moved.notes[0].startTick, 0);
    EXPECT_EQ(moved.notes[1].startTick, 140);
    EXPECT_EQ(moved.notes[0].durTick, 50);
    EXPECT_EQ(moved.controllers[0].breakpoints[0].tick, 80);
    EXPECT_EQ(moved.controllers[0].breakpoints[1].tick, 100);
    EXPECT_EQ(moved.controllers[0].breakpointSamples, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(moved.sysex[0].tick, 50);
    EXPECT_EQ(moved.sysex[0].positionSamples, 8);
    EXPECT_EQ(moved.provenance.at("ptx.sourceOffsetTick"), "93");
    EXPECT_EQ(moved.provenance.at("other"), "-7");
    EXPECT_EQ(session.midiSources[1], before.midiSources[1]);

    EXPECT_EQ(session.poolClips[0].midi->sourceOffsetTick, 107);
    EXPECT_EQ(session.poolClips[0].midi->sourceOffsetSamples, 70);
    EXPECT_EQ(session.poolClips[1], before.poolClips[1]);
    const QVXTrack& track = session.tracks[0];
    EXPECT_EQ(track.midiClips[0].sourceOffsetTick, 100);
    EXPECT_EQ(track.midiClips[0].positionTick, 1000);  // placement never moves
    EXPECT_EQ(track.midiClips[0].lengthTick, 400);
    EXPECT_EQ(track.midiClips[0].positionSamples, 500);
    EXPECT_EQ(track.midiClips[1], before.tracks[0].midiClips[1]);
    EXPECT_EQ(track.midiPlaylists[0].clips[0].sourceOffsetTick, 120);
    EXPECT_EQ(track.alternatives->midi[0].clips[0].sourceOffsetTick, 130);
    EXPECT_EQ(track.alternatives->midi[0].clips[0].sourceOffsetSamples, 3);

    // A second run finds nothing to move.
    const QVXSession once = session;
    rebaseNegativeMIDISources(session);
    EXPECT_EQ(session.midiSources, once.midiSources);
    EXPECT_EQ(session.poolClips, once.poolClips);
    EXPECT_EQ(session.tracks, once.tracks);
}

TEST(QVXSessionMIDIRebase, SampleShiftAlone) {
    QVXMIDISource source;
    source.lengthTick = 500;
    source.lengthSamples = 1000;
    source.notes = {note(0, -30), note(10)};
    QVXMIDIController controller;
    controller.breakpoints = {{5, 1}};
    controller.breakpointSamples = std::vector<std::int64_t>{-10};
    source.controllers = {controller};
    source.sysex = {QVXMIDISysEx(3, {}, std::nullopt)};
    source.provenance = {{"ptx.sourceOffsetTick", "4"}};

    QVXSession session = sessionWith(source);
    rebaseNegativeMIDISources(session);
    const QVXMIDISource& moved = session.midiSources[0];
    EXPECT_EQ(moved.lengthTick, 500);
    EXPECT_EQ(moved.lengthSamples, 1030);
    EXPECT_EQ(moved.notes[0].startTick, 0);
    EXPECT_EQ(moved.notes[0].startSamples, 0);
    EXPECT_EQ(moved.notes[0].durationSamples, 25);
    EXPECT_EQ(moved.notes[1].startSamples, std::nullopt);
    EXPECT_EQ(moved.controllers[0].breakpointSamples, (std::vector<std::int64_t>{20}));
    EXPECT_EQ(moved.sysex[0].positionSamples, std::nullopt);
    EXPECT_EQ(moved.provenance.at("ptx.sourceOffsetTick"), "4");

    EXPECT_EQ(session.poolClips[0].midi->sourceOffsetTick, 7);
    EXPECT_EQ(session.poolClips[0].midi->sourceOffsetSamples, 100);
    const QVXTrack& track = session.tracks[0];
    EXPECT_EQ(track.midiClips[0].sourceOffsetTick, 0);
    EXPECT_EQ(track.midiClips[0].sourceOffsetSamples, 30);
    // A clip without a sample offset keeps none.
    EXPECT_EQ(track.midiPlaylists[0].clips[0].sourceOffsetSamples, std::nullopt);
    EXPECT_EQ(track.alternatives->midi[0].clips[0].sourceOffsetSamples, 33);
}

TEST(QVXSessionMIDIRebase, SessionsWithoutNegativeCoordinatesStayAsTheyWere) {
    QVXMIDISource source;
    source.notes = {note(0, 0)};
    source.lengthTick = -1;
    source.provenance = {{"ptx.sourceOffsetTick", "-5"}};
    for (QVXSession session : {QVXSession{}, sessionWith(source)}) {
        const QVXSession before = session;
        rebaseNegativeMIDISources(session);
        EXPECT_EQ(session.midiSources, before.midiSources);
        EXPECT_EQ(session.poolClips, before.poolClips);
        EXPECT_EQ(session.tracks, before.tracks);
    }
}

TEST(QVXSessionMIDIRebase, PoolOnlyTickOffsetText) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // Each source needs a tick shift of 10.
    const std::vector<Case> cases = {
        {"-7", "3"},
        {"+5", "15"},
        {"0", "10"},
        {"-10", "0"},
        {"-15", "-5"},
        {"007", "17"},
        {"abc", "abc"},
        {"", ""},
        {" 5", " 5"},
        {"5 ", "5 "},
        {"+", "+"},
        {"-", "-"},
        {"+-5", "+-5"},
        {"1e3", "1e3"},
        {"9223372036854775808", "9223372036854775808"},
        {"-9223372036854775808", "-9223372036854775798"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QVXSession session;
        QVXMIDISource source;
        source.id = "S";
        source.notes = {note(-10)};
        source.provenance = {{"ptx.sourceOffsetTick", c.value}};
        session.midiSources = {source};
        rebaseNegativeMIDISources(session);
        EXPECT_EQ(session.midiSources[0].provenance.at("ptx.sourceOffsetTick"), c.expected);
    }
}

TEST(QVXSessionMIDIRebase, Overflow) {
    struct Case {
        const char* name;
        std::function<void(QVXSession&)> setUp;
        const char* field;
        bool sessionUnchanged;
    };
    const auto source = [](QVXSession& session) -> QVXMIDISource& {
        return session.midiSources[0];
    };
    const std::vector<Case> cases = {
        {"controller at the smallest integer",
         [&](QVXSession& s) {
             QVXMIDIController controller;
             controller.breakpoints = {{kMin, 0}};
             source(s).controllers = {controller};
         },
         "tick origin", true},
        {"sample at the smallest integer",
         [&](QVXSession& s) { source(s).notes = {note(0, kMin)}; }, "sample origin", true},
        {"note near the largest integer",
         [&](QVXSession& s) {
             source(s).notes = {note(-10), note(kMax - 5)};
         },
         "note tick", false},
        {"tick length",
         [&](QVXSession& s) {
             source(s).notes = {note(-10)};
             source(s).lengthTick = kMax;
         },
         "tick length", false},
        {"SysEx tick",
         [&](QVXSession& s) {
             source(s).sysex = {QVXMIDISysEx(-1, {}, std::nullopt),
                                QVXMIDISysEx(kMax, {}, std::nullopt)};
         },
         "SysEx tick", false},
        {"pool-only tick offset",
         [&](QVXSession& s) {
             source(s).notes = {note(-10)};
             source(s).provenance = {{"ptx.sourceOffsetTick", "9223372036854775800"}};
         },
         "pool-only tick offset", false},
        {"sample length",
         [&](QVXSession& s) {
             source(s).notes = {note(0, -1)};
             source(s).lengthSamples = kMax;
         },
         "sample length", false},
        {"controller sample",
         [&](QVXSession& s) {
             QVXMIDIController controller;
             controller.breakpoints = {{0, 0}, {1, 0}};
             controller.breakpointSamples = std::vector<std::int64_t>{-1, kMax};
             source(s).controllers = {controller};
         },
         "controller sample", false},
        {"SysEx sample",
         [&](QVXSession& s) {
             source(s).notes = {note(0, -1)};
             source(s).sysex = {QVXMIDISysEx(0, {}, kMax)};
         },
         "SysEx sample", false},
        {"retained tick offset",
         [&](QVXSession& s) {
             source(s).notes = {note(-1)};
             s.poolClips = {QVXPoolClip("p", "p", QVXNestedClip{}, clipOf("S", kMax))};
         },
         "retained tick offset", false},
        {"placement sample offset",
         [&](QVXSession& s) {
             source(s).notes = {note(0, -1)};
             QVXTrack track("t", "t");
             track.midiClips = {clipOf("S", 0, kMax)};
             s.tracks = {track};
         },
         "placement sample offset", false},
        {"playlist tick offset",
         [&](QVXSession& s) {
             source(s).notes = {note(-1)};
             QVXTrack track("t", "t");
             track.midiPlaylists = {{"p", {clipOf("S", kMax)}, std::nullopt}};
             s.tracks = {track};
         },
         "playlist tick offset", false},
        {"alternative sample offset",
         [&](QVXSession& s) {
             source(s).notes = {note(0, -1)};
             QVXTrack track("t", "t");
             QVXTrackAlternatives alternatives;
             alternatives.midi = {{"a", {clipOf("S", 0, kMax)}, std::nullopt}};
             track.alternatives = alternatives;
             s.tracks = {track};
         },
         "alternative sample offset", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        QVXMIDISource midi;
        midi.id = "S";
        session.midiSources = {midi};
        c.setUp(session);
        const QVXSession before = session;
        try {
            rebaseNegativeMIDISources(session);
            ADD_FAILURE() << "no error";
        } catch (const QVXMIDISourceOriginError& error) {
            EXPECT_EQ(error.errorCase(), QVXMIDISourceOriginError::Case::overflow);
            EXPECT_EQ(error.sourceID(), "S");
            EXPECT_EQ(error.field(), c.field);
            EXPECT_EQ(std::string(error.what()),
                      "MIDI source 'S' cannot normalize " + std::string(c.field) +
                          ": the coordinate exceeds the supported integer range.");
        }
        if (c.sessionUnchanged) {
            EXPECT_EQ(session.midiSources, before.midiSources);
        }
    }
}

TEST(QVXSessionMIDIRebase, SourcesSharingAnIdTakeTheLastShift) {
    QVXSession session;
    QVXMIDISource first;
    first.id = "S";
    first.notes = {note(-10)};
    QVXMIDISource second;
    second.id = "S";
    second.notes = {note(-4)};
    QVXMIDISource third;
    third.id = "S";
    third.notes = {note(1)};
    session.midiSources = {first, second, third};
    rebaseNegativeMIDISources(session);
    EXPECT_EQ(session.midiSources[0].notes[0].startTick, -6);
    EXPECT_EQ(session.midiSources[1].notes[0].startTick, 0);
    EXPECT_EQ(session.midiSources[2].notes[0].startTick, 5);
}

}  // namespace
}  // namespace mavrelund
