#include "catalog/instantiation/vst3/VST3TargetFacts.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

std::optional<VST3TargetFacts> decode(const std::string& text) {
    return VST3TargetFacts::decode(PluginCatalogStrictJSON::parse(text));
}

const std::string parameters =
    R"("parameters":[{"id":7,"steps":1,"automatable":true},{"id":4294967295,"steps":0,"automatable":false}])";

TEST(VST3TargetFacts, DecodesTheThreeMemberSets) {
    const std::optional<VST3TargetFacts> plain =
        decode(R"({"input":2,"output":6,"bypass":7,)" + parameters + "}");
    ASSERT_TRUE(plain.has_value());
    VST3TargetFacts expected;
    expected.inputChannels = 2;
    expected.outputChannels = 6;
    expected.bypassParameterID = 7;
    expected.parameters = {{7, 1, true}, {4294967295u, 0, false}};
    EXPECT_EQ(*plain, expected);

    const std::optional<VST3TargetFacts> sidechain = decode(
        R"({"input":1,"output":1,"bypass":null,"parameters":[],"sidechain":5,"midiInput":true})");
    ASSERT_TRUE(sidechain.has_value());
    EXPECT_EQ(sidechain->bypassParameterID, std::nullopt);
    EXPECT_EQ(sidechain->sidechainChannels, 5);
    EXPECT_TRUE(sidechain->midiEventInput);
    EXPECT_TRUE(sidechain->auxInputChannels.empty());

    const std::optional<VST3TargetFacts> auxiliary = decode(
        R"({"input":6,"output":6,"bypass":null,"parameters":[],"auxInputs":[1,2],"auxOutputs":[2],"stateTrackFormats":{"5.1":"5.1","Atmos 7.1.2":"7.1.2"}})");
    ASSERT_TRUE(auxiliary.has_value());
    EXPECT_EQ(auxiliary->auxInputChannels, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(auxiliary->auxOutputChannels, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(auxiliary->stateTrackFormats.at("Atmos 7.1.2"), "7.1.2");
    EXPECT_EQ(auxiliary->sidechainChannels, std::nullopt);
    EXPECT_FALSE(auxiliary->midiEventInput);
}

TEST(VST3TargetFacts, RefusesWhatBreaksARule) {
    const std::string base = R"("input":2,"output":2,)";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"mixed member sets",
         "{" + base +
             R"("bypass":null,"parameters":[],"sidechain":2,"midiInput":false,"auxInputs":[1]})"},
        {"missing bypass", "{" + base + R"("parameters":[]})"},
        {"extra member", "{" + base + R"("bypass":null,"parameters":[],"x":1})"},
        {"sidechain without midi", "{" + base + R"("bypass":null,"parameters":[],"sidechain":2})"},
        {"width 3", R"({"input":3,"output":2,"bypass":null,"parameters":[]})"},
        {"width as number text", R"({"input":2.0,"output":2,"bypass":null,"parameters":[]})"},
        {"bypass names no parameter", "{" + base + R"("bypass":9,)" + parameters + "}"},
        {"bypass with two steps",
         "{" + base + R"("bypass":7,"parameters":[{"id":7,"steps":2,"automatable":true}]})"},
        {"bypass not automatable",
         "{" + base + R"("bypass":7,"parameters":[{"id":7,"steps":1,"automatable":false}]})"},
        {"bypass beyond 32 bits", "{" + base + R"("bypass":4294967296,"parameters":[]})"},
        {"duplicate parameter ids",
         "{" + base +
             R"("bypass":null,"parameters":[{"id":1,"steps":0,"automatable":true},{"id":1,"steps":3,"automatable":true}]})"},
        {"negative steps",
         "{" + base + R"("bypass":null,"parameters":[{"id":1,"steps":-1,"automatable":true}]})"},
        {"steps beyond int64",
         "{" + base +
             R"("bypass":null,"parameters":[{"id":1,"steps":18446744073709551615,"automatable":true}]})"},
        {"parameter extra member",
         "{" + base +
             R"("bypass":null,"parameters":[{"id":1,"steps":0,"automatable":true,"n":1}]})"},
        {"aux width 5",
         "{" + base +
             R"("bypass":null,"parameters":[],"auxInputs":[5],"auxOutputs":[1],"stateTrackFormats":{"a":"b"}})"},
        {"aux empty",
         "{" + base +
             R"("bypass":null,"parameters":[],"auxInputs":[],"auxOutputs":[1],"stateTrackFormats":{"a":"b"}})"},
        {"no state track formats",
         "{" + base +
             R"("bypass":null,"parameters":[],"auxInputs":[1],"auxOutputs":[1],"stateTrackFormats":{}})"},
        {"empty format value",
         "{" + base +
             R"("bypass":null,"parameters":[],"auxInputs":[1],"auxOutputs":[1],"stateTrackFormats":{"a":""}})"},
        {"empty format name",
         "{" + base +
             R"("bypass":null,"parameters":[],"auxInputs":[1],"auxOutputs":[1],"stateTrackFormats":{"":"a"}})"},
        {"not an object", "[]"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decode(text), std::nullopt);
    }
    std::string many = "{" + base + R"("bypass":null,"parameters":[],"auxInputs":[)";
    for (int i = 0; i < 65; ++i)
        many += i == 0 ? "1" : ",1";
    many += R"(],"auxOutputs":[1],"stateTrackFormats":{"a":"b"}})";
    EXPECT_EQ(decode(many), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
