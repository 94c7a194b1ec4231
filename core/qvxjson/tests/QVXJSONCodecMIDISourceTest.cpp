// MIDI sources: notes with their parallel arrays, controllers and system-exclusive events.

#include "core/qvxjson/QVXJSONCodecMIDISource.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

QVXMIDINote note(std::int64_t start, std::int64_t channel = 0) {
    QVXMIDINote n;
    n.startTick = start;
    n.pitch = 60;
    n.durTick = 480;
    n.velocity = 100;
    n.channel = channel;
    return n;
}

TEST(QVXJSONCodecMIDISource, ParallelArraysOnlyWhenTheyCarrySomething) {
    QVXMIDISource source;
    source.id = "m";
    EXPECT_EQ(text(Codec::encodeMIDISource(source)), R"({"id":"m"})");

    source.notes = {note(0), note(480, 9), note(960)};
    source.notes[0].startSamples = 0;
    source.notes[0].durationSamples = 100;
    source.notes[1].startSamples = 10;
    source.notes[1].durationSamples = 100;
    source.notes[1].muted = true;
    const JSONObject encoded = Codec::encodeMIDISource(source);
    EXPECT_FALSE(encoded.contains("noteSamples"));
    EXPECT_EQ(text(*encoded.find("noteMuted")), "[0,1,0]");
    EXPECT_EQ(text(*encoded.find("notes")), "[[0,60,480,100],[480,60,480,100,9],[960,60,480,100]]");
    const QVXMIDISource decoded = Codec::decodeMIDISource(encoded);
    for (const QVXMIDINote& n : decoded.notes)
        EXPECT_FALSE(n.startSamples);
    EXPECT_TRUE(decoded.notes[1].muted);
    EXPECT_EQ(decoded.notes[1].channel, 9);
}

TEST(QVXJSONCodecMIDISource, NoteReading) {
    const struct {
        const char* name;
        const char* input;
        std::size_t notes;
        std::vector<bool> withSamples;
        std::vector<bool> muted;
    } cases[] = {
        {"one short sample entry",
         R"({"notes":[[0,60,1,1],[5,60,1,1]],"noteSamples":[[100],[5,6]]})",
         2,
         {false, true},
         {false, false}},
        {"short mute list ignored",
         R"({"notes":[[0,60,1,1],[5,60,1,1]],"noteMuted":[1]})",
         2,
         {false, false},
         {false, false}},
        {"a text entry drops every note", R"({"notes":[[0,60,1,1],"x"]})", 0, {}, {}},
        {"three numbers skipped, parallel arrays then ignored",
         R"({"notes":[[0,60,480],[5,60,1,1]],"noteMuted":[1,1]})",
         1,
         {false},
         {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXMIDISource source = Codec::decodeMIDISource(object(c.input));
        ASSERT_EQ(source.notes.size(), c.notes);
        for (std::size_t k = 0; k < c.notes; ++k) {
            EXPECT_EQ(source.notes[k].startSamples.has_value(), c.withSamples[k]);
            EXPECT_EQ(source.notes[k].muted, c.muted[k]);
        }
    }
}

TEST(QVXJSONCodecMIDISource, ControllersAndSysEx) {
    const QVXMIDIController controller =
        Codec::decodeMIDIController(object(R"({"breakpointSamples":[]})"));
    EXPECT_EQ(controller.ctrlType, 2);
    EXPECT_EQ(controller.channel, 0);
    EXPECT_EQ(controller.breakpointSamples, std::vector<std::int64_t>{});
    EXPECT_FALSE(Codec::encodeMIDIController(controller).contains("breakpointSamples"));

    const struct {
        const char* data;
        Bytes expected;
    } cases[] = {
        {"[240,300,-4,247]", {0xF0, 0xFF, 0x00, 0xF7}},
        {"[67,16]", {0xF0, 0x43, 0x10, 0xF7}},
        {"[]", {0xF0, 0xF7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const QVXMIDISource source = Codec::decodeMIDISource(
            object(std::string(R"({"sysex":[{"tick":5,"data":)") + c.data + "}]}"));
        ASSERT_EQ(source.sysex.size(), 1u);
        EXPECT_EQ(source.sysex[0].data, c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
