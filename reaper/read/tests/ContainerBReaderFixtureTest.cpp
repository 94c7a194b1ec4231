// The reader against projects saved by REAPER itself (../shared/fixtures/rpp): every one reads
// without error, with the facts that can be seen in its text, its FX chains and their states.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/FixtureFiles.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPInspection.hpp"
#include "reaper/read/RPPVST2State.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;

struct FixtureFacts {
    const char* file;
    std::string version;
    std::int64_t sampleRate;
    double tempo;
    std::size_t tracks;
    std::string firstTrackName;
    std::string lastTrackName;
    std::size_t items;
    std::size_t takes;  // over all items
    std::size_t markers;
    std::size_t tempoPoints;
    std::size_t receives;
};

const FixtureFacts fixtureFacts[] = {
    {"Alternity156__template.rpp", "\"6.02/x64\"", 44100, 140, 24, "Main Audio", "Easy - Melee", 14,
     14, 0, 1, 12},
    {"ButbkaDrug__Canvas_And_Clay_-_Patt_Barett_-_A_-_72_BPM.rpp", "\"6.64/win64\"", 44100, 120, 7,
     "Click&Guide", "EG1", 36, 36, 38, 1, 0},
    {"CharlesHolbrow__ML30cuts.rpp", "\"5.04/OSX64\"", 88200, 74, 6, "NoiseCrazy", "Soft - stem",
     209, 209, 0, 0, 0},
    {"ChrisPrunotto__Film_Template.rpp", "\"6.04/x64\"", 44100, 120, 120, "VIDEO A", "MX-4B", 0, 0,
     0, 0, 90},
    {"JamesDunne__R1391.RPP", "\"5.40/OSX64\"", 44100, 120, 27, "Print", "Bass DI", 77, 77, 12, 0,
     15},
    // The file ends inside its last item, whose take is therefore not complete: 99 of 100.
    {"LazyBone2017__project.rpp", "\"7.18/win64\"", 44100, 152, 14, "Cajon",
     "tears dont fall complete", 90, 99, 32, 0, 0},
    {"Perlence__empty.RPP", "\"4.32\"", 48000, 120, 2, "Trackk", "", 0, 0, 0, 0, 2},
    {"TenthPres__Livestream_Only_Mixing.RPP", "\"7.41/win64\"", 44100, 120, 11, "White", "Cong", 0,
     0, 0, 0, 0},
    {"Ultraschall__StudioLink.RPP", "\"6.24/win64\"", 48000, 120, 2, "Speaker 1", "StudioLink", 0,
     0, 0, 0, 1},
    {"Ultraschall__Ultraschall_Soundboard.RPP", "\"6.25-beta/macOS-arm64\"", 48000, 120, 3,
     "Speaker 1", "Soundboard", 0, 0, 0, 0, 0},
    {"emanuelemessina__test.rpp", "\"6.64/win64\"", 44100, 120, 3, "test",
     "Deviu - Become Human (Original Mix)", 3, 3, 0, 0, 0},
    {"exvertus__test_track.rpp", "\"6.69/win64\"", 44100, 64, 4, "NB loop", "Scratch", 101, 101, 10,
     0, 2},
    {"green-aus__Template.RPP", "\"7.52/linux-x86_64\"", 44100, 120, 4, "A", "D", 0, 0, 0, 0, 0},
    {"kmjbyrne__toast-band-session.RPP", "\"7.26/macOS-arm64\"", 44100, 120, 4, "", "Amplitube", 0,
     0, 0, 0, 2},
    {"knpwrs__project.RPP", "\"5.70/OSX64\"", 44100, 120, 4, "Foo", "Apple", 2, 2, 0, 0, 0},
    {"lordB8r__Untitled.rpp", "\"6.47/macOS-arm64\"", 44100, 120, 12, "vox (primary)", "", 2, 2, 0,
     3, 0},
    {"noisefarm__test.RPP", "\"6.18/linux-x86_64\"", 44100, 120, 2, "", "", 4, 16, 0, 0, 0},
    {"shadowflower64__YARG.rpp", "\"7.42/linux-x86_64\"", 44100, 120, 24, "PART BASS", "Unused", 23,
     23, 0, 0, 0},
    {"shreyasgune__jettisoned_stepstones.rpp", "\"7.18/win64\"", 48000, 120, 38, "MAIN MASTER",
     "drums ROOM send", 5, 5, 0, 0, 38},
    {"shreyasgune__redDworf.rpp", "\"6.66/win64\"", 48000, 120, 8, "EZdrummer 01", "", 8, 8, 0, 12,
     0},
};

class ContainerBReaderFixtureTest : public ::testing::Test {
  protected:
    void SetUp() override { MAVRELUND_SKIP_WITHOUT_FIXTURES("rpp"); }

    // The project read from the fixture, after checking the file is the one the manifest names.
    static RPPProject read(const std::string& file) {
        return ContainerBReader::parseContentsOf(testing::checkedFixture("rpp/" + file));
    }
};

TEST_F(ContainerBReaderFixtureTest, EveryProjectReadsWithItsVisibleFacts) {
    std::size_t checked = 0;
    for (const auto& facts : fixtureFacts) {
        SCOPED_TRACE(facts.file);
        RPPProject project;
        ASSERT_NO_THROW(project = read(facts.file));
        EXPECT_EQ(project.reaperVersion, facts.version);
        EXPECT_EQ(project.sampleRate, facts.sampleRate);
        EXPECT_EQ(project.tempo, facts.tempo);
        ASSERT_EQ(project.tracks.size(), facts.tracks);
        EXPECT_EQ(project.tracks.front().name, facts.firstTrackName);
        EXPECT_EQ(project.tracks.back().name, facts.lastTrackName);
        std::size_t items = 0;
        std::size_t takes = 0;
        std::size_t receives = 0;
        for (const auto& track : project.tracks) {
            items += track.items.size();
            receives += track.auxRecvs.size();
            for (const auto& item : track.items)
                takes += item.takes.size();
            EXPECT_FALSE(track.sourceIdentity.empty());
        }
        EXPECT_EQ(items, facts.items);
        EXPECT_EQ(takes, facts.takes);
        EXPECT_EQ(project.markers.size(), facts.markers);
        EXPECT_EQ(project.tempoEnvelope.size(), facts.tempoPoints);
        EXPECT_EQ(receives, facts.receives);
        EXPECT_TRUE(project.recordingConfigIssues.empty());
        EXPECT_TRUE(project.recordingConfig.has_value());
        ++checked;
    }
    // Every project of the folder is in the table.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(testing::fixturesDirectory() / "rpp")) {
        if (entry.is_regular_file())
            ++files;
    }
    EXPECT_EQ(checked, files);
}

TEST_F(ContainerBReaderFixtureTest, SingleQuotedTrackGUIDsGiveGUIDIdentities) {
    const RPPProject project = read("Perlence__empty.RPP");
    ASSERT_EQ(project.tracks.size(), 2u);
    EXPECT_EQ(project.tracks[0].trackGUID, "{35FAE399-C558-4F4A-903F-4FF6F0470B4D}");
    EXPECT_EQ(project.tracks[0].sourceIdentity, "rpp:guid:35fae399-c558-4f4a-903f-4ff6f0470b4d");
    EXPECT_EQ(project.tracks[1].sourceIdentity, "rpp:guid:1eb4f5a8-25d1-43ca-91d1-f1ca4ed005ed");
    EXPECT_EQ(project.tracks[0].auxRecvs.at(0).sourceTrackIndex, 1);
    EXPECT_EQ(project.tracks[0].auxRecvs.at(0).srcChannelMask, 1025);
    // "Y2FsZhAAAAAIAAAA": the recording format's "calf" block.
    EXPECT_EQ(project.recordingConfig, (Bytes{'c', 'a', 'l', 'f', 0x10, 0, 0, 0, 0x08, 0, 0, 0}));
    EXPECT_EQ(project.defaultPitchMode, std::vector<double>{393216});
    EXPECT_EQ(project.masterHWOuts.size(), 1u);
}

TEST_F(ContainerBReaderFixtureTest, TracksInsideExtensionDataAreNotTracks) {
    const RPPProject project = read("Ultraschall__Ultraschall_Soundboard.RPP");
    EXPECT_EQ(project.tracks.size(), 3u);
    EXPECT_EQ(project.tracks[1].name, "Speaker 2");
}

TEST_F(ContainerBReaderFixtureTest, TempoMapsKeepTheirPointsAndSignatures) {
    const RPPProject project = read("shreyasgune__redDworf.rpp");
    ASSERT_EQ(project.tempoEnvelope.size(), 12u);
    EXPECT_EQ(project.tempoEnvelope.front().position, 0.0);
    for (const auto& point : project.tempoEnvelope)
        EXPECT_GT(point.bpm, 0.0);
}

TEST_F(ContainerBReaderFixtureTest, ExtraTakesAreKeptWithTheirItems) {
    const RPPProject project = read("noisefarm__test.RPP");
    std::size_t counted = 0;
    const RPPItem* first = nullptr;
    for (const auto& track : project.tracks) {
        if (first == nullptr && !track.items.empty())
            first = &track.items.front();
        for (const auto& item : track.items) {
            EXPECT_GT(item.takes.size(), 1u);
            EXPECT_LT(item.activeTakeIndex, static_cast<std::int64_t>(item.takes.size()));
            EXPECT_EQ(item.name,
                      item.takes.at(static_cast<std::size_t>(item.activeTakeIndex)).name);
            ++counted;
        }
    }
    EXPECT_EQ(counted, 4u);
    ASSERT_NE(first, nullptr);
    // Its fourth take carries "SEL".
    EXPECT_EQ(first->activeTakeIndex, 3);
    EXPECT_EQ(first->name, "01-201205_2144.wav");
    EXPECT_EQ(first->takes.at(0).name, "01-201205_1424.wav");
}

TEST_F(ContainerBReaderFixtureTest, StretchMarkerGroupsOfTwoNumbersAreRead) {
    const RPPProject project = read("LazyBone2017__project.rpp");
    std::size_t withMarkers = 0;
    std::size_t markers = 0;
    for (const auto& track : project.tracks) {
        for (const auto& item : track.items) {
            if (!item.hasStretchMarkers)
                continue;
            ++withMarkers;
            markers += item.stretchMarkers.size();
            EXPECT_FALSE(item.stretchMarkersMalformed);
        }
    }
    EXPECT_GT(withMarkers, 0u);
    EXPECT_GT(markers, withMarkers);
}

// The file was cut off inside the source block of the last item of its last track: the read
// still succeeds, every block open at the cut ends there with what it had read, and only that
// item's take record is missing, its item-level values kept.
TEST_F(ContainerBReaderFixtureTest, TruncatedProjectKeepsWhatWasReadBeforeTheCut) {
    const RPPProject project = read("LazyBone2017__project.rpp");
    ASSERT_EQ(project.tracks.size(), 14u);
    const RPPTrack& last = project.tracks.back();
    ASSERT_FALSE(last.items.empty());
    const RPPItem& cut = last.items.back();
    EXPECT_EQ(cut.name, "tears dont fall complete.mp3");
    EXPECT_EQ(cut.sourceFile, "D:\\Downloads\\tears dont fall complete.mp3");
    EXPECT_EQ(cut.iguid, "{12A37501-DDF8-42CF-AFF5-CAB8386933B1}");
    EXPECT_DOUBLE_EQ(cut.position, 0.78947368421053);
    EXPECT_EQ(cut.length, 255.0);
    EXPECT_TRUE(cut.takes.empty());
    EXPECT_EQ(cut.takeCount, 1);
    // Every item before it closed normally and kept its takes.
    for (std::size_t i = 0; i + 1 < last.items.size(); ++i)
        EXPECT_FALSE(last.items[i].takes.empty()) << i;
}

// REAPER 6.69 writes four numbers per stretch marker group; only groups of two or three are
// taken, so these lines are reported as malformed and yield no markers.
TEST_F(ContainerBReaderFixtureTest, StretchMarkerGroupsOfFourNumbersAreReportedMalformed) {
    const RPPProject project = read("exvertus__test_track.rpp");
    std::size_t withMarkers = 0;
    for (const auto& track : project.tracks) {
        for (const auto& item : track.items) {
            if (!item.hasStretchMarkers)
                continue;
            ++withMarkers;
            EXPECT_TRUE(item.stretchMarkersMalformed);
            EXPECT_TRUE(item.stretchMarkers.empty());
        }
    }
    EXPECT_GT(withMarkers, 0u);
}

// Plug-in slots of the track chains and the master chain, by the kind the declaration names.
// They match the fixtures README's counts except for plug-ins in blocks the reader passes over:
// track snapshots inside the extension data (R1391: 20 VST2 and 18 JS; Soundboard: 8 VST2), a
// frozen chain (jettisoned_stepstones: 5 VST2), and CLAP plug-ins, which get no slot.
struct PluginFacts {
    const char* file;
    std::size_t vst2;
    std::size_t vst3;
    std::size_t au;
    std::size_t js;
    std::size_t bypassed;
    std::size_t masterSlots;
};

const PluginFacts pluginFacts[] = {
    {"Alternity156__template.rpp", 3, 0, 0, 0, 0, 0},
    {"ButbkaDrug__Canvas_And_Clay_-_Patt_Barett_-_A_-_72_BPM.rpp", 0, 0, 0, 0, 0, 0},
    {"CharlesHolbrow__ML30cuts.rpp", 0, 0, 0, 0, 0, 0},
    {"ChrisPrunotto__Film_Template.rpp", 2, 3, 0, 0, 0, 0},
    {"JamesDunne__R1391.RPP", 44, 0, 1, 11, 5, 1},
    {"LazyBone2017__project.rpp", 20, 2, 0, 0, 0, 0},
    {"Perlence__empty.RPP", 0, 0, 0, 0, 0, 0},
    {"TenthPres__Livestream_Only_Mixing.RPP", 13, 1, 0, 0, 0, 2},
    {"Ultraschall__StudioLink.RPP", 9, 0, 0, 3, 11, 1},
    {"Ultraschall__Ultraschall_Soundboard.RPP", 9, 0, 1, 4, 12, 1},
    {"emanuelemessina__test.rpp", 0, 2, 0, 0, 0, 0},
    {"exvertus__test_track.rpp", 5, 0, 0, 2, 0, 0},
    {"green-aus__Template.RPP", 0, 0, 0, 0, 0, 0},
    {"kmjbyrne__toast-band-session.RPP", 9, 0, 0, 3, 4, 0},
    {"knpwrs__project.RPP", 0, 0, 0, 0, 0, 0},
    {"lordB8r__Untitled.rpp", 0, 0, 0, 0, 0, 0},
    {"noisefarm__test.RPP", 0, 0, 0, 1, 0, 0},
    {"shadowflower64__YARG.rpp", 22, 0, 0, 12, 0, 0},
    {"shreyasgune__jettisoned_stepstones.rpp", 9, 2, 0, 0, 4, 0},
    {"shreyasgune__redDworf.rpp", 1, 0, 0, 0, 0, 0},
};

TEST_F(ContainerBReaderFixtureTest, FXChainsReadWithEveryPluginAndItsState) {
    for (const auto& facts : pluginFacts) {
        SCOPED_TRACE(facts.file);
        const RPPProject project = read(facts.file);
        std::vector<const RPPTrack*> chains;
        for (const auto& track : project.tracks)
            chains.push_back(&track);
        chains.push_back(&project.masterFX);
        std::size_t vst2 = 0;
        std::size_t vst3 = 0;
        std::size_t au = 0;
        std::size_t js = 0;
        std::size_t bypassed = 0;
        std::size_t vst2Decoded = 0;
        for (const RPPTrack* track : chains) {
            const std::size_t slots = track->fxChainPlugins.size();
            ASSERT_EQ(track->fxOpenLines.size(), slots);
            ASSERT_EQ(track->fxStates.size(), slots);
            ASSERT_EQ(track->fxBypass.size(), slots);
            ASSERT_EQ(track->fxIDs.size(), slots);
            for (std::size_t s = 0; s < slots; ++s) {
                const std::string& line = track->fxOpenLines[s];
                // REAPER writes state text for every plug-in, and an FX identifier after it.
                EXPECT_FALSE(track->fxStates[s].empty()) << line;
                EXPECT_TRUE(track->fxIDs[s].starts_with("{")) << line;
                bypassed += track->fxBypass[s].bypassed ? 1 : 0;
                EXPECT_FALSE(track->fxBypass[s].offline);
                if (line.starts_with("VST \"VST3")) {
                    ++vst3;
                    EXPECT_FALSE(RPPVST2State::decode(line, track->fxStates[s]).has_value());
                } else if (line.starts_with("VST ")) {
                    ++vst2;
                    vst2Decoded += RPPVST2State::decode(line, track->fxStates[s]) ? 1 : 0;
                } else if (line.starts_with("AU ")) {
                    ++au;
                } else if (line.starts_with("JS ")) {
                    ++js;
                }
            }
        }
        EXPECT_EQ(vst2, facts.vst2);
        EXPECT_EQ(vst3, facts.vst3);
        EXPECT_EQ(au, facts.au);
        EXPECT_EQ(js, facts.js);
        EXPECT_EQ(bypassed, facts.bypassed);
        EXPECT_EQ(project.masterFX.fxChainPlugins.size(), facts.masterSlots);
        // Every VST2 state REAPER wrote has the stored layout.
        EXPECT_EQ(vst2Decoded, vst2);

        // The inspection report lists the same inserts, master chain aside.
        const RPPInspection inspection =
            RPPInspection::fromContentsOf(testing::fixturesDirectory() / "rpp" / facts.file);
        EXPECT_EQ(inspection.channelInserts.size(),
                  vst2 + vst3 + au + js - project.masterFX.fxChainPlugins.size());
        EXPECT_EQ(RPPInspection::fromJSON(inspection.toJSON()), inspection);
    }
}

TEST_F(ContainerBReaderFixtureTest, MasterChainKeepsItsParameterEnvelopeAndState) {
    const RPPProject project = read("TenthPres__Livestream_Only_Mixing.RPP");
    const RPPTrack& master = project.masterFX;
    ASSERT_EQ(master.fxChainPlugins.size(), 2u);
    EXPECT_EQ(master.fxChainPlugins[0], "VST: ReaComp (Cockos)");
    EXPECT_EQ(master.fxIDs[0], "{703CBD7C-85B5-46E0-AD01-78152F557C6A}");
    EXPECT_EQ(master.fxParmEnvs.at(0).at(11), (std::vector<RPPEnvPoint>{{0, 1, 0}}));
    EXPECT_EQ(master.fxParmNames.at(0).at(11), "Wet / ReaComp");
    EXPECT_EQ(master.fxParmNativeIDs.at(0).at(11), "_Wet");
    EXPECT_EQ(master.fxParmRanges.at(0).at(11), (RPPParameterRange{0, 2}));
    EXPECT_TRUE(master.fxParmEnvInactive.empty());
    EXPECT_TRUE(master.fxParmEnvCollisions.empty());

    // A kind-0 state: the chunk carries the 0xDEADBEEF 0xDEADF00D signature, and the trailer
    // names "Program 1".
    const auto state = RPPVST2State::decode(master.fxOpenLines[0], master.fxStates[0]);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->nativeID, 1919247213u);  // "mcer"
    EXPECT_EQ(state->inputPins, 4);
    EXPECT_EQ(state->outputPins, 2);
    ASSERT_EQ(state->chunk.size(), 92u);
    EXPECT_EQ(Bytes(state->chunk.begin(), state->chunk.begin() + 8),
              (Bytes{0xEF, 0xBE, 0xAD, 0xDE, 0x0D, 0xF0, 0xAD, 0xDE}));
}

TEST_F(ContainerBReaderFixtureTest, TrackChainsKeepNamesCaptionsPresetsAndBypass) {
    const RPPProject r1391 = read("JamesDunne__R1391.RPP");
    const RPPTrack* graphicEQ = nullptr;
    std::size_t slot = 0;
    for (const auto& track : r1391.tracks) {
        for (std::size_t s = 0; s < track.fxChainPlugins.size() && graphicEQ == nullptr; ++s) {
            if (track.fxOpenLines[s].starts_with("AU ")) {
                graphicEQ = &track;
                slot = s;
            }
        }
    }
    ASSERT_NE(graphicEQ, nullptr);
    EXPECT_EQ(graphicEQ->fxChainPlugins[slot], "AU: Apple: AUGraphicEQ");
    EXPECT_EQ(graphicEQ->fxCaptions[slot], "");
    EXPECT_EQ(graphicEQ->fxPresetNames[slot], "One in Ten master");
    EXPECT_EQ(graphicEQ->fxIDs[slot], "{2D015318-FB26-CD4B-948E-6F9A477F4CE8}");
    EXPECT_EQ(graphicEQ->fxBypass[slot], (RPPFXBypass{true, false}));

    // A kind-1 state: the plug-in's own chunk follows the header directly.
    const RPPProject toast = read("kmjbyrne__toast-band-session.RPP");
    const RPPTrack& first = toast.tracks.at(0);
    ASSERT_GE(first.fxChainPlugins.size(), 5u);
    EXPECT_EQ(first.fxChainPlugins[2], "VST: ReaEQ (Cockos)");
    EXPECT_EQ(first.fxChainPlugins[3], "utility/volume");
    EXPECT_EQ(first.fxCaptions[3], "");
    EXPECT_EQ(first.fxChainPlugins[4], "utility/volume");
    EXPECT_EQ(first.fxCaptions[4], "Solo Booster");
    const auto reaEQ = RPPVST2State::decode(first.fxOpenLines[2], first.fxStates[2]);
    ASSERT_TRUE(reaEQ.has_value());
    EXPECT_EQ(reaEQ->nativeID, 1919247729u);  // "reeq"
    EXPECT_EQ(reaEQ->inputPins, 2);
    EXPECT_EQ(reaEQ->outputPins, 2);
    EXPECT_EQ(reaEQ->chunk.size(), 205u);
}

// A CLAP plug-in follows a Kontakt instance in the same chain; its FX identifier and preset
// belong to it and leave the Kontakt slot's own alone.
TEST_F(ContainerBReaderFixtureTest, SettingsOfPluginsWithoutASlotStayWithThem) {
    const RPPProject project = read("shreyasgune__jettisoned_stepstones.rpp");
    const RPPTrack* chain = nullptr;
    for (const auto& track : project.tracks) {
        if (!track.fxOpenLines.empty() &&
            track.fxOpenLines.back().find("Kontakt 4") != std::string::npos) {
            chain = &track;
            break;
        }
    }
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->fxIDs.back(), "{03448928-01CA-4265-9573-DEB4D943150B}");
}

// MIDI items of the ordinary tracks (frozen items are passed over with their block), their
// finished notes and the long messages that are not SysEx (text and meta events).
struct MIDIFacts {
    const char* file;
    std::size_t items;
    std::size_t notes;
    std::int64_t unsupported;
};

const MIDIFacts midiFacts[] = {
    {"Alternity156__template.rpp", 14, 0, 12},
    {"exvertus__test_track.rpp", 44, 151, 0},
    {"lordB8r__Untitled.rpp", 1, 0, 0},
    {"shadowflower64__YARG.rpp", 23, 512, 36},
    {"shreyasgune__jettisoned_stepstones.rpp", 5, 600, 9},
    {"shreyasgune__redDworf.rpp", 1, 2533, 1},
};

TEST_F(ContainerBReaderFixtureTest, MIDIItemsReadWithTheirNotes) {
    for (const auto& facts : midiFacts) {
        SCOPED_TRACE(facts.file);
        const RPPProject project = read(facts.file);
        std::size_t items = 0;
        std::size_t notes = 0;
        std::int64_t unsupported = 0;
        for (const auto& track : project.tracks) {
            for (const auto& item : track.items) {
                if (!item.isMIDI)
                    continue;
                ++items;
                notes += item.midiNotes.size();
                unsupported += item.midiUnsupportedSysExEventCount;
                EXPECT_GT(item.midiPPQ, 0);
                EXPECT_GE(item.midiSourceLengthPPQ, 0);
                for (const auto& note : item.midiNotes) {
                    EXPECT_GE(note.lengthPPQ, 1);
                    EXPECT_GE(note.startPPQ, 0);
                    EXPECT_LT(note.pitch, 128);
                    EXPECT_LT(note.channel, 16);
                }
            }
        }
        EXPECT_EQ(items, facts.items);
        EXPECT_EQ(notes, facts.notes);
        EXPECT_EQ(unsupported, facts.unsupported);
    }
}

}  // namespace
}  // namespace mavrelund
