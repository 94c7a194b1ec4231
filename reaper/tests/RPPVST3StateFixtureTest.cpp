// The VST3 states that REAPER saved in the fixture projects (../shared/fixtures/rpp), decoded
// as the reader decodes state text: REAPER's envelope frames each of them, with the lengths
// its words give, and the Waves state is a complete XPst record of its plug-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/codecs/VST3ComponentStateCarrier.hpp"
#include "catalog/codecs/XPstFamilyStateCodec.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "platform/tests/FixtureFiles.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"
#include "reaper/read/RPPVST2State.hpp"

namespace mavrelund {
namespace {

struct SavedState {
    const char* file;
    const char* plugin;           // the declaration's name
    std::int64_t componentStart;  // behind the pin masks
    std::size_t componentLength;
    std::size_t controllerLength;
};

// Every plug-in but the Waves one declares two input and two output pins: 16 + 8 * 4 bytes of
// header, then 12 of chunk header and 8 of component frame.
const SavedState savedStates[] = {
    {"ChrisPrunotto__Film_Template.rpp", "VST3: Drawmer S73 (Softube)", 68, 21, 0},
    {"ChrisPrunotto__Film_Template.rpp", "VST3: Tube Delay (Softube)", 68, 41, 0},
    {"ChrisPrunotto__Film_Template.rpp", "VST3: STA Delay (Audified)", 68, 81, 1},
    {"emanuelemessina__test.rpp", "VST3: ReaShader (DEBUG) (Emanuele Messina)", 68, 8, 0},
    {"emanuelemessina__test.rpp", "VST3: ReaShader (DEBUG) (Emanuele Messina)", 68, 8, 0},
    {"shreyasgune__jettisoned_stepstones.rpp", "VST3: MJUCjr (Klanghelm)", 68, 399, 0},
    {"shreyasgune__jettisoned_stepstones.rpp", "VST3: CHOWTapeModel (chowdsp)", 68, 3068, 0},
    {"LazyBone2017__project.rpp", "VST3: Tape MELLO-FI (Arturia)", 68, 2026, 2026},
    // One input and two output pins.
    {"LazyBone2017__project.rpp", "VST3: Waves Tune Real-Time Mono (Waves)", 60, 6136, 0},
    {"TenthPres__Livestream_Only_Mixing.RPP", "VST3: Clarity M (TC Electronic) (6ch)", 68, 157, 1},
};

struct Found {
    std::string openLine;
    Bytes bytes;
};

// The decoded state of every VST3 plug-in of the project's track and master chains.
std::vector<Found> vst3States(const std::string& file) {
    const RPPProject project =
        ContainerBReader::parseContentsOf(testing::checkedFixture("rpp/" + file));
    std::vector<const RPPTrack*> chains;
    for (const auto& track : project.tracks)
        chains.push_back(&track);
    chains.push_back(&project.masterFX);
    std::vector<Found> found;
    for (const RPPTrack* track : chains)
        for (std::size_t s = 0; s < track->fxOpenLines.size(); ++s)
            if (track->fxOpenLines[s].starts_with("VST \"VST3")) {
                const auto bytes = RPPVST2State::stateBytes(track->fxStates[s]);
                EXPECT_TRUE(bytes.has_value()) << track->fxOpenLines[s];
                found.push_back({track->fxOpenLines[s], bytes.value_or(Bytes{})});
            }
    return found;
}

std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PluginCatalogFailure& failure) {
        return failure.detail;
    }
    return "(no failure)";
}

class RPPVST3StateFixtureTest : public ::testing::Test {
  protected:
    void SetUp() override { MAVRELUND_SKIP_WITHOUT_FIXTURES("rpp"); }
};

TEST_F(RPPVST3StateFixtureTest, EverySavedStateFramesWithTheLengthsItsWordsGive) {
    std::size_t framed = 0;
    std::string loaded;
    std::vector<Found> states;
    std::vector<bool> used;
    for (const SavedState& saved : savedStates) {
        SCOPED_TRACE(std::string(saved.file) + ": " + saved.plugin);
        if (loaded != saved.file) {
            states = vst3States(saved.file);
            used.assign(states.size(), false);
            loaded = saved.file;
        }
        const std::string declared = std::string("VST \"") + saved.plugin + "\"";
        std::size_t index = 0;
        while (index < states.size() &&
               (used[index] || !states[index].openLine.starts_with(declared)))
            ++index;
        ASSERT_LT(index, states.size()) << "no unused state of this plug-in";
        used[index] = true;
        const Bytes& bytes = states[index].bytes;

        const auto envelope = VST3ComponentStateCarrier::envelope(bytes);
        EXPECT_EQ(envelope.componentStart, saved.componentStart);
        EXPECT_EQ(envelope.componentEnd - envelope.componentStart,
                  static_cast<std::int64_t>(saved.componentLength));
        const auto frame = VST3ComponentStateCarrier::frame(bytes);
        EXPECT_EQ(frame.component.size(), saved.componentLength);
        EXPECT_EQ(frame.controller.size(), saved.controllerLength);
        EXPECT_EQ(VST3ComponentStateCarrier::componentState(bytes), frame.component);
        // The component is the envelope's bytes where it says.
        EXPECT_TRUE(std::equal(frame.component.begin(), frame.component.end(),
                               bytes.begin() + envelope.componentStart));
        ++framed;
    }
    EXPECT_EQ(framed, 10u);
    // Every VST3 state of a file was matched by exactly one row.
    for (const SavedState& saved : savedStates) {
        std::size_t rows = 0;
        for (const SavedState& other : savedStates)
            rows += std::string(other.file) == saved.file ? 1 : 0;
        EXPECT_EQ(vst3States(saved.file).size(), rows) << saved.file;
    }
}

TEST_F(RPPVST3StateFixtureTest, WavesStateIsAnXPstRecordWithAZeroWordAfterItsXML) {
    std::optional<Bytes> state;
    for (const Found& found : vst3States("LazyBone2017__project.rpp"))
        if (found.openLine.starts_with("VST \"VST3: Waves Tune Real-Time Mono (Waves)\""))
            state = found.bytes;
    ASSERT_TRUE(state.has_value());

    const Bytes component = VST3ComponentStateCarrier::componentState(*state);
    ASSERT_GE(component.size(), 28u);
    EXPECT_EQ(std::string(component.begin() + 12, component.begin() + 16), "LVLM");
    const auto recordLength = XPstFamilyStateCodec::readUInt32(component, 0);
    const auto xmlLength = XPstFamilyStateCodec::readUInt32(component, 20);
    ASSERT_TRUE(recordLength && xmlLength);
    // Four bytes longer than the XML and its header, the four being zero; the host's own
    // "<Bypass .../>" element follows the record inside the component.
    EXPECT_EQ(*xmlLength, 6069u);
    EXPECT_EQ(*recordLength, *xmlLength + 32);
    EXPECT_EQ(XPstFamilyStateCodec::readUInt32(component, 28 + *xmlLength), 0u);
    EXPECT_EQ(std::string(component.begin() + *recordLength, component.end()),
              "<Bypass Version=\"1.0\" Bypass=\"0\"/>\n");

    const Bytes xml(component.begin() + 28, component.begin() + 28 + *xmlLength);
    EXPECT_EQ(XPstFamilyStateCodec::readIdentity(xml), "LVLM");
    EXPECT_EQ(XPstFamilyStateCodec::presetChunkXML(component, "LVLM"), xml);
    EXPECT_EQ(XPstFamilyStateCodec::componentState(*state), component);
    EXPECT_EQ(failureOf([&] { XPstFamilyStateCodec::presetChunkXML(component, "LVLN"); }),
              "Waves VST3 XPst record");

    // Only the zero word lets the longer length through: with any other word there, the
    // record is held to XML length + 28, which it is not.
    Bytes nonZero = component;
    nonZero[28 + *xmlLength + 3] = 1;
    EXPECT_EQ(failureOf([&] { XPstFamilyStateCodec::presetChunkXML(nonZero, "LVLM"); }),
              "Waves VST3 XPst record");
}

}  // namespace
}  // namespace mavrelund
