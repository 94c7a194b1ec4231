#include "reaper/read/RPPInspection.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/files/PlatformFileIO.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"
#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/RPPInputValidation.hpp"

namespace mavrelund {
namespace {

// A private folder for the files of one test, removed with it.
class TemporaryFolder {
  public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("rpp-inspection-test-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path write(const std::string& name, const std::string& contents) const {
        const auto file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out << contents;
        return file;
    }

  private:
    std::filesystem::path path_;
};

RPPInspection inspect(const std::string& text) {
    const TemporaryFolder folder;
    return RPPInspection::fromContentsOf(folder.write("project.rpp", text));
}

const std::string stateLine(64, 'A');

const std::string project =
    "<REAPER_PROJECT 0.1 \"7.18/win64\" 1721519072\n"
    "  SAMPLERATE 48000 0 0\n"
    "  TIMEMODE 5 21 -1 30 1 0 -1\n"
    "  MARKER 1 2 a\n"
    "  MARKER 2 4 b\n"
    "  MARKER 3 6 c\n"
    "  <TEMPOENVEX\n    PT 0 120\n    PT 4 90\n  >\n"
    "  <MASTERFXLIST\n    <VST \"VST: Master\" m.dll 0 \"\" 1<x>\n    >\n  >\n"
    "  <TRACK\n"
    "    NAME Drums\n"
    "    <FXCHAIN\n"
    "      BYPASS 1 0\n"
    "      <VST \"VST: ReaComp (Cockos)\" reacomp.dll 0 \"Bus comp\" 1<x> \"\"\n"
    "        " +
    stateLine + "\n        " + stateLine +
    "\n"
    "      >\n"
    "      <PARMENV 12:_c 0 1 0 \"Twelve\"\n        PT 0 1 0\n      >\n"
    "      <PARMENV 3 0 1\n        PT 1 0.5 2\n        PT 2 0.25 0\n      >\n"
    "      <PARMENV 7:seven\n      >\n"
    "      BYPASS 0 1\n"
    "      <JS utility/volume \"\"\n      >\n"
    "    >\n"
    "    <ITEM\n      <SOURCE MIDI\n        HASDATA 1 960 QN\n      >\n    >\n"
    "    <ITEM\n      <SOURCE WAVE\n        FILE a.wav\n      >\n    >\n"
    "  >\n"
    "  <TRACK\n"
    "    NAME Video\n"
    "    <ITEM\n      <SOURCE VIDEO\n        FILE v.mp4\n      >\n    >\n"
    "    <ITEM\n      <SOURCE SECTION\n        <SOURCE WAVE\n        >\n      >\n    >\n"
    "  >\n"
    ">\n";

TEST(RPPInspectionTest, SummarisesAProjectFile) {
    const RPPInspection inspection = inspect(project);
    EXPECT_EQ(inspection.format, "RPP");
    EXPECT_EQ(inspection.reaperVersion, "7.18/win64");
    EXPECT_EQ(inspection.sampleRate, 48000);
    EXPECT_EQ(inspection.frameRatePreset, 21);
    EXPECT_EQ(inspection.frameRateLiteralFPS, 30);
    EXPECT_EQ(inspection.frameRateModeFlag, 1);
    EXPECT_EQ(inspection.trackCount, 2);
    EXPECT_EQ(inspection.itemCount, 4);
    EXPECT_EQ(inspection.audioItemCount, 2);
    EXPECT_EQ(inspection.midiItemCount, 1);
    EXPECT_EQ(inspection.videoItemCount, 1);
    EXPECT_EQ(inspection.markerCount, 3);
    EXPECT_EQ(inspection.tempoPointCount, 2);

    // The master chain is not reported.
    ASSERT_EQ(inspection.channelInserts.size(), 2u);
    const RPPChannelInsertInspection& comp = inspection.channelInserts[0];
    EXPECT_EQ(comp.trackIndex, 0);
    EXPECT_EQ(comp.trackName, "Drums");
    EXPECT_EQ(comp.slot, 0);
    EXPECT_EQ(comp.name, "Bus comp");
    EXPECT_EQ(comp.openLine, "VST \"VST: ReaComp (Cockos)\" reacomp.dll 0 \"Bus comp\" 1<x> \"\"");
    EXPECT_TRUE(comp.bypassed);
    EXPECT_FALSE(comp.offline);
    EXPECT_EQ(comp.encodedStateCharacterCount, 129);
    const std::vector<RPPParameterEnvelopeInspection> envelopes{
        {3, "", {{1, 0.5, 2}, {2, 0.25, 0}}},
        {7, "seven", {}},
        {12, "Twelve", {{0, 1, 0}}},
    };
    EXPECT_EQ(comp.parameterEnvelopes, envelopes);

    const RPPChannelInsertInspection& volume = inspection.channelInserts[1];
    EXPECT_EQ(volume.slot, 1);
    EXPECT_EQ(volume.name, "utility/volume");
    EXPECT_FALSE(volume.bypassed);
    EXPECT_TRUE(volume.offline);
    EXPECT_EQ(volume.encodedStateCharacterCount, 0);
    EXPECT_TRUE(volume.parameterEnvelopes.empty());
}

TEST(RPPInspectionTest, CountsCharactersAsGraphemeClusters) {
    RPPProject read;
    RPPTrack track;
    track.fxChainPlugins = {"a"};
    // "e" with a combining acute accent, then a flag of two regional indicators.
    track.fxStates = {"e\xCC\x81\n\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"};
    read.tracks.push_back(track);
    EXPECT_EQ(RPPInspection::fromProject(read).channelInserts.at(0).encodedStateCharacterCount, 3);
}

TEST(RPPInspectionTest, ShortSlotListsGiveEmptyValues) {
    RPPProject read;
    RPPTrack withoutChain;
    withoutChain.fxStates = {"kept but not reported"};
    withoutChain.fxParmEnvs[0][1] = {{0, 0, 0}};
    RPPTrack sparse;
    sparse.name = "Sparse";
    sparse.fxChainPlugins = {"Only name"};
    sparse.fxCaptions = {""};
    read.tracks = {withoutChain, sparse};
    const RPPInspection inspection = RPPInspection::fromProject(read);
    ASSERT_EQ(inspection.channelInserts.size(), 1u);
    const RPPChannelInsertInspection expected{1, "Sparse", 0, "Only name", "", false, false, 0, {}};
    EXPECT_EQ(inspection.channelInserts[0], expected);
}

TEST(RPPInspectionTest, KeepsAnUnquotedVersionAsWritten) {
    struct Case {
        const char* header;
        const char* version;
    };
    const Case cases[] = {
        {"<REAPER_PROJECT 0.1 \"6.25-beta/macOS-arm64\" 1", "6.25-beta/macOS-arm64"},
        {"<REAPER_PROJECT 0.1 4.32 1", "4.32"},
        {"<REAPER_PROJECT 0.1 '5.0' 1", "'5.0'"},
        {"<REAPER_PROJECT 0.1 \"\"\"x\"", "x"},
        {"<REAPER_PROJECT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const RPPInspection inspection = inspect(std::string(c.header) + "\n>\n");
        EXPECT_EQ(inspection.reaperVersion, c.version);
        EXPECT_EQ(inspection.trackCount, 0);
        EXPECT_TRUE(inspection.channelInserts.empty());
        EXPECT_FALSE(inspection.frameRateLiteralFPS.has_value());
        EXPECT_EQ(inspection.frameRatePreset, 5);
        EXPECT_EQ(inspection.sampleRate, 48000);
    }
}

TEST(RPPInspectionTest, PassesReaderErrorsThrough) {
    const TemporaryFolder folder;
    EXPECT_THROW(RPPInspection::fromContentsOf(folder.write("bad.rpp", "<REAPER_PROJECT\n\xFF\n>")),
                 ContainerBReader::ReadError);
    EXPECT_THROW(RPPInspection::fromContentsOf(folder.write("none.rpp", "<TRACK\n>\n")),
                 ContainerBReader::ReadError);
    EXPECT_THROW(
        RPPInspection::fromContentsOf(folder.write("tempo.rpp", "<REAPER_PROJECT\nTEMPO inf\n>")),
        RPPInputValidation::InvalidNumber);
    EXPECT_THROW(RPPInspection::fromContentsOf(std::filesystem::path("/nonexistent/x.rpp")),
                 PlatformFileIO::Failure);
}

TEST(RPPInspectionTest, EncodesToJSONAndBack) {
    const RPPInspection inspection = inspect(project);
    const JSONValue json = inspection.toJSON();
    EXPECT_EQ(RPPInspection::fromJSON(json), inspection);
    // Through text as well, with the keys every record declares.
    const JSONValue reread = JSONReader::parse(JSONWriter::write(json));
    EXPECT_EQ(RPPInspection::fromJSON(reread), inspection);
    const JSONObject& object = *json.getObject();
    EXPECT_EQ(object.size(), 14u);
    EXPECT_EQ(object.find("format")->getString() != nullptr, true);
    const JSONObject& insert = *object.find("channelInserts")->getArray()->at(0).getObject();
    EXPECT_EQ(insert.size(), 9u);
    EXPECT_EQ(*insert.find("bypassed"), JSONValue(true));
    EXPECT_EQ(*insert.find("encodedStateCharacterCount"), JSONValue(129));
    const JSONObject& point = *insert.find("parameterEnvelopes")
                                   ->getArray()
                                   ->at(0)
                                   .find("points")
                                   ->getArray()
                                   ->at(0)
                                   .getObject();
    EXPECT_EQ(point, (JSONObject{{"position", 1.0}, {"value", 0.5}, {"shape", 2}}));
}

TEST(RPPInspectionTest, LeavesAbsentOptionalsOutOfTheJSON) {
    RPPInspection inspection;
    const JSONValue json = inspection.toJSON();
    EXPECT_FALSE(json.getObject()->contains("frameRateLiteralFPS"));
    EXPECT_FALSE(json.getObject()->contains("frameRateModeFlag"));
    EXPECT_EQ(RPPInspection::fromJSON(json), inspection);

    inspection.frameRateModeFlag = 0;
    EXPECT_TRUE(inspection.toJSON().getObject()->contains("frameRateModeFlag"));
}

TEST(RPPInspectionTest, DecodingRequiresEveryKeyAndItsType) {
    const JSONValue good = inspect(project).toJSON();
    struct Case {
        const char* name;
        std::function<void(JSONObject&)> change;
        RPPInspectionDecodeError::Case error;
        std::string path;
    };
    const auto insert = [](JSONObject& o) -> JSONObject& {
        return *o["channelInserts"].getArray()->at(1).getObject();
    };
    const Case cases[] = {
        {"missing count", [](JSONObject& o) { o.erase("markerCount"); },
         RPPInspectionDecodeError::Case::missingKey, "$.markerCount"},
        {"count as text", [](JSONObject& o) { o.set("trackCount", "2"); },
         RPPInspectionDecodeError::Case::wrongType, "$.trackCount"},
        {"count with a fraction", [](JSONObject& o) { o.set("trackCount", 2.5); },
         RPPInspectionDecodeError::Case::wrongType, "$.trackCount"},
        {"optional of the wrong type", [](JSONObject& o) { o.set("frameRateModeFlag", true); },
         RPPInspectionDecodeError::Case::wrongType, "$.frameRateModeFlag"},
        {"inserts not a list", [](JSONObject& o) { o.set("channelInserts", JSONObject{}); },
         RPPInspectionDecodeError::Case::wrongType, "$.channelInserts"},
        {"flag as a number", [&](JSONObject& o) { insert(o).set("offline", 1); },
         RPPInspectionDecodeError::Case::wrongType, "$.channelInserts[1].offline"},
        {"insert not an object",
         [](JSONObject& o) { o["channelInserts"].getArray()->at(0) = JSONValue(3); },
         RPPInspectionDecodeError::Case::notAnObject, "$.channelInserts[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONValue changed = good;
        c.change(*changed.getObject());
        try {
            RPPInspection::fromJSON(changed);
            ADD_FAILURE() << "decoded";
        } catch (const RPPInspectionDecodeError& error) {
            EXPECT_EQ(error.errorCase(), c.error);
            EXPECT_EQ(error.path(), c.path);
        }
    }

    // Unknown keys are ignored; an integral real is accepted for a real field.
    JSONValue extra = good;
    extra.getObject()->set("comment", "ignored");
    EXPECT_EQ(RPPInspection::fromJSON(extra), RPPInspection::fromJSON(good));
    EXPECT_EQ(RPPEnvelopePointInspection::fromJSON(
                  JSONObject{{"position", 2}, {"value", 0.5}, {"shape", 1}}),
              (RPPEnvelopePointInspection{2.0, 0.5, 1}));
}

}  // namespace
}  // namespace mavrelund
