#include "reaper/read/RPPProjectSettingsReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

RPPProject readProject(const std::string& body) {
    RPPTestLines lines(body);
    RPPProject project;
    ContainerBReader::parseProject(lines.cursor(), project);
    return project;
}

struct ProjectCase {
    const char* name;
    std::string body;
    std::function<void(RPPProject&)> edit;  // applied to a default project
};

void expectProjects(const std::vector<ProjectCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPProject expected;
        c.edit(expected);
        EXPECT_EQ(readProject(c.body + "\n>"), expected);
    }
}

const std::string groupNameIssue =
    "Invalid or repeated GROUP_NAME identity; independent group flags retained.";

TEST(RPPProjectSettingsReaderTest, ReadsProjectKeys) {
    expectProjects({
        {"sample rate with flags", "SAMPLERATE 44100 0 0",
         [](RPPProject& p) {
             p.sampleRate = 44100;
             p.useProjectSampleRateDeclared = true;
         }},
        {"sample rate alone keeps the flags", "SAMPLERATE 96000",
         [](RPPProject& p) { p.sampleRate = 96000; }},
        {"sample rate flags set", "SAMPLERATE 48000 1 1",
         [](RPPProject& p) {
             p.useProjectSampleRate = true;
             p.useProjectSampleRateDeclared = true;
             p.tempoChangesOnWholeSamples = true;
         }},
        {"tempo and signature", "TEMPO 90 7 8",
         [](RPPProject& p) {
             p.tempo = 90;
             p.timeSignature = {7, 8};
         }},
        {"tempo word keeps the tempo", "TEMPO fast 3 4",
         [](RPPProject& p) {
             p.timeSignature = {3, 4};
         }},
        {"later convertible value wins", "TEMPO 90\nTEMPO 100\nTEMPO x",
         [](RPPProject& p) { p.tempo = 100; }},
        {"key alone changes nothing", "TEMPO\nSAMPLERATE\nMASTER_TRACKID\nGROUP_NAME",
         [](RPPProject&) {}},
        {"project offset and measures", "PROJOFFS 1.5 2.9",
         [](RPPProject& p) {
             p.projOffs = 1.5;
             p.projMeasOffs = 2;
         }},
        {"negative measures truncate toward zero", "PROJOFFS 0 -2.9",
         [](RPPProject& p) { p.projMeasOffs = -2; }},
        {"measures beyond 64 bits", "PROJOFFS 3 1e300", [](RPPProject& p) { p.projOffs = 3; }},
        {"measures not finite", "PROJOFFS 0 nan", [](RPPProject&) {}},
        {"time mode", "TIMEMODE 1 5 -1 30 0 2 9 1",
         [](RPPProject& p) {
             p.rulerMode = 1;
             p.frameRatePreset = 5;
             p.counterMode = -1;
             p.frameRateLiteralFPS = 30;
             p.frameRateModeFlag = 0;
             p.secondaryRulerMode = 2;
             p.secondaryRulerShowsParentTime = true;
         }},
        {"short time mode", "TIMEMODE 1 0 -1",
         [](RPPProject& p) {
             p.rulerMode = 1;
             p.frameRatePreset = 0;
             p.counterMode = -1;
         }},
        {"master lines",
         "MASTER_NCH 6 2\nMASTER_VOLUME 0.5 0 -1\nMASTERAUTOMODE 1\nTIMELOCKMODE 2\n"
         "ITEMMIX 3\nPANLAW 0.5",
         [](RPPProject& p) {
             p.masterNchan = 6;
             p.masterNchanDeclared = true;
             p.masterVolume = 0.5;
             p.masterAutomode = 1;
             p.timeLockMode = 2;
             p.itemMix = 3;
             p.panLaw = 0.5;
         }},
        {"master hardware outputs accumulate",
         "MASTERHWOUT 0 0 1 0 0 0 0 -1\nMASTERHWOUT 1 0 1 0\nMASTERHWOUT 2 0 0.5 0 0 0 1",
         [](RPPProject& p) {
             p.masterHWOuts = {{0, 0, 1, 0, 0, 0, 0}, {2, 0, 0.5, 0, 0, 0, 1}};
         }},
        {"master identity texts", "MASTER_TRACKID {A}\nMASTER_TRACKID {A} {B}",
         [](RPPProject& p) {
             p.masterFX.trackIDTokens = {"{A}", ""};
         }},
        {"unknown keys and lower-case keys are ignored", "RIPPLE 0\ntempo 60\n  \n",
         [](RPPProject&) {}},
    });
}

TEST(RPPProjectSettingsReaderTest, KeepsTheFirstValidGroupLines) {
    const std::string disabledIssue =
        "Invalid or repeated GROUPS_DISABLED mask; independent track data retained.";
    expectProjects({
        {"group name 0 is group 1", "GROUP_NAME 0 'Drums'",
         [](RPPProject& p) { p.groupNames[1] = "Drums"; }},
        {"repeated index", "GROUP_NAME 0 a\nGROUP_NAME 0 b",
         [&](RPPProject& p) {
             p.groupNames[1] = "a";
             p.groupReadIssues = {groupNameIssue};
         }},
        {"index 127 is the last", "GROUP_NAME 127 x",
         [](RPPProject& p) { p.groupNames[128] = "x"; }},
        {"index 128", "GROUP_NAME 128 x",
         [&](RPPProject& p) { p.groupReadIssues = {groupNameIssue}; }},
        {"negative index", "GROUP_NAME -1 x",
         [&](RPPProject& p) { p.groupReadIssues = {groupNameIssue}; }},
        {"name of two unquoted words", "GROUP_NAME 0 two words",
         [&](RPPProject& p) { p.groupReadIssues = {groupNameIssue}; }},
        {"disabled masks once", "GROUPS_DISABLED 0 0\nGROUPS_DISABLED 0 0\nGROUPS_DISABLED2 1 2",
         [&](RPPProject& p) {
             p.groupsDisabled["GROUPS_DISABLED"] = {0, 0};
             p.groupsDisabled["GROUPS_DISABLED2"] = {1, 2};
             p.groupReadIssues = {disabledIssue};
         }},
        {"single value", "GROUPS_DISABLED 5",
         [&](RPPProject& p) { p.groupReadIssues = {disabledIssue}; }},
        {"negative value", "GROUPS_DISABLED 0 -1",
         [&](RPPProject& p) { p.groupReadIssues = {disabledIssue}; }},
    });
}

TEST(RPPProjectSettingsReaderTest, DefaultPitchModeMustBeFiniteNumbers) {
    EXPECT_EQ(readProject("DEFPITCHMODE 589824 0\n>").defaultPitchMode,
              (std::vector<double>{589824, 0}));
    EXPECT_EQ(readProject("DEFPITCHMODE\n>").defaultPitchMode, std::vector<double>{});
    for (const std::string line : {"DEFPITCHMODE 1 inf", "DEFPITCHMODE 1 x", "DEFPITCHMODE nan"}) {
        SCOPED_TRACE(line);
        try {
            readProject(line + "\n>");
            ADD_FAILURE() << "read without error";
        } catch (const ContainerBReader::ReadError& error) {
            EXPECT_EQ(error.errorCase(),
                      ContainerBReader::ReadError::Case::invalidProjectPitchMode);
            EXPECT_STREQ(error.what(), "Invalid DEFPITCHMODE: expected finite numeric arguments.");
        }
    }
}

TEST(RPPProjectSettingsReaderTest, DecodesTheRecordingFormat) {
    const std::string invalidBase64 =
        "Invalid RECORD_CFG base64 payload; recording format is unknown.";
    const std::string owner = "Invalid RECORD_CFG payload owner; recording format is unknown.";
    const std::string tooLarge =
        "RECORD_CFG payload exceeds its size limit; recording format is unknown.";
    const std::string unterminated =
        "Unterminated RECORD_CFG setting; recording format and the unreadable suffix were left "
        "out.";
    const std::string duplicate =
        "Duplicate project RECORD_CFG setting; recording format is unknown.";
    struct Case {
        const char* name;
        std::string body;
        std::optional<Bytes> config;
        std::vector<std::string> issues;
    };
    const std::string limit(65536, 'A');  // decodes: a multiple of four
    const Case cases[] = {
        {"two lines concatenated",
         "<RECORD_CFG\n  ZXZ4\n  YQ==\n>\n>",
         Bytes{'e', 'v', 'x', 'a'},
         {}},
        {"empty payload", "<RECORD_CFG\n>\n>", Bytes{}, {}},
        {"not base64", "<RECORD_CFG\nZX!4\n>\n>", std::nullopt, {invalidBase64}},
        {"nested block", "<RECORD_CFG\nZXZ4\n<INNER\nYQ==\n>\n>\n>", std::nullopt, {owner}},
        {"payload at the limit", "<RECORD_CFG\n" + limit + "\n>\n>", Bytes(49152, 0), {}},
        {"payload over the limit",
         "<RECORD_CFG\n" + limit + "\nAAAA\n>\n>",
         std::nullopt,
         {tooLarge}},
        {"never closed", "<RECORD_CFG\nZXZ4\nTEMPO 60", std::nullopt, {unterminated}},
        {"second block",
         "<RECORD_CFG\nZXZ4\n>\n<RECORD_CFG\nZXZ4\n>\n>",
         std::nullopt,
         {duplicate}},
        {"a bad block spoils a later good one",
         "<RECORD_CFG\n!\n>\n<RECORD_CFG\nZXZ4\n>\n>",
         std::nullopt,
         {invalidBase64, duplicate}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RPPProject project = readProject(c.body);
        EXPECT_TRUE(project.recordingConfigPresent);
        EXPECT_EQ(project.recordingConfig, c.config);
        EXPECT_EQ(project.recordingConfigIssues, c.issues);
    }
    // The unterminated block swallows the rest of the project.
    EXPECT_EQ(readProject("<RECORD_CFG\nZXZ4\nTEMPO 60").tempo, 120.0);
}

TEST(RPPProjectSettingsReaderTest, RulerLanesReplaceByIndexInPlace) {
    const RPPProject project = readProject(
        "RULERLANE 1 0 'First' 5 0\nRULERLANE 2 4 second 0 1\nRULERLANE 1 x \"Again\" y 2\n"
        "RULERLANE 3 0 bad 0 x\nRULERLANE 4 0 short 0\n>");
    EXPECT_EQ(project.rulerLanes,
              (std::vector<RPPRulerLane>{{1, 0, "Again", 0, 2}, {2, 4, "second", 0, 1}}));
    EXPECT_EQ(project.rulerLaneTimebase, (std::map<std::int64_t, std::int64_t>{{1, 2}, {2, 1}}));
}

TEST(RPPProjectSettingsReaderTest, KeepsMarkersInFileOrderWithDuplicates) {
    const RPPProject project = readProject("MARKER 1 2 a\nMARKER 1 2 a\nMARKER x 2 a\n>");
    EXPECT_EQ(project.markers.size(), 2u);
    EXPECT_EQ(project.markers[0], project.markers[1]);
}

TEST(RPPProjectSettingsReaderTest, DispatchesProjectBlocks) {
    const RPPProject project = readProject(
        "<TRACK {0F3C2A9E-1B4D-4E5F-8A6B-7C8D9E0F1A2B} 'x'\nNAME one\n>\n"
        "<TRACK\nNAME two\n>\n"
        "<TEMPOENVEX\nPT 0 90\n>\n<TEMPOENVEX\nACT 1\nPT 0 100\nPT 4 110\n>\n"
        "<MASTERFXLIST\n<VST x\n>\n>\n"
        "<EXTENSIONS\n<S&M_TRACKNOTES {N}\n|note\n>\n<TRACK\nNAME not a track\n>\n>\n"
        "<METRONOME\n<TRACK\n>\n>\n"
        "<PROJBAY\nITEM 1 a b\n>\n"
        ">\n"
        "NAME after the project\n<TRACK\n>");
    ASSERT_EQ(project.tracks.size(), 2u);
    EXPECT_EQ(project.tracks[0].name, "one");
    EXPECT_EQ(project.tracks[0].trackGUID, "{0F3C2A9E-1B4D-4E5F-8A6B-7C8D9E0F1A2B}");
    EXPECT_EQ(project.tracks[1].trackGUID, "");
    EXPECT_EQ(project.tempoEnvelope,
              (std::vector<RPPTempoPoint>{{0, 100, 0, 0, false}, {4, 110, 0, 0, false}}));
    EXPECT_EQ(project.tempoEnvelopeActive, true);
    EXPECT_EQ(project.trackNotes.at(TextKey("{N}")), "note");
    EXPECT_EQ(project.retainedSources.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
