#include "catalog/decision/ConversionDirectionRefusal.hpp"
#include "catalog/decision/DAWFormat.hpp"
#include "catalog/decision/PluginDirection.hpp"
#include "catalog/decision/PluginReleasePolicy.hpp"
#include "catalog/decision/PluginTarget.hpp"
#include "catalog/decision/PluginTargetCapabilities.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace mavrelund {
namespace {

TEST(DAWFormat, Families) {
    struct Case {
        DAWFormat format;
        PluginTarget target;
    };
    const std::vector<Case> cases = {
        {DAWFormat::ptx, PluginTarget::proTools},
        {DAWFormat::rpp, PluginTarget::reaper},
        {DAWFormat::cpr, PluginTarget::steinberg},
        {DAWFormat::npr, PluginTarget::steinberg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.format));
        EXPECT_EQ(target(c.format), c.target);
    }
}

TEST(PluginTarget, Families) {
    using API = UserPlugin::API;
    struct Case {
        PluginTarget target;
        const char* raw;
        const char* display;
        std::vector<DAWFormat> formats;
        std::set<API> apis;
    };
    const std::vector<Case> cases = {
        {PluginTarget::proTools, "proTools", "Pro Tools", {DAWFormat::ptx}, {API::aax}},
        {PluginTarget::reaper,
         "reaper",
         "REAPER",
         {DAWFormat::rpp},
         {API::vst3, API::vst2, API::au}},
        {PluginTarget::steinberg,
         "steinberg",
         "Cubase / Nuendo",
         {DAWFormat::cpr, DAWFormat::npr},
         {API::vst3, API::vst2}},
    };
    EXPECT_EQ(allCases<PluginTarget>().size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toRaw(c.target), c.raw);
        EXPECT_EQ(fromRaw<PluginTarget>(c.raw), c.target);
        EXPECT_EQ(displayName(c.target), c.display);
        EXPECT_EQ(formats(c.target), c.formats);
        EXPECT_EQ(hostedAPIs(c.target), c.apis);
    }
    EXPECT_EQ(fromRaw<PluginTarget>("cubase"), std::nullopt);
    EXPECT_EQ(toRaw(API::vst3), "vst3");
    EXPECT_EQ(toRaw(API::au), "au");
    EXPECT_EQ(toRaw(API::aax), "aax");
    EXPECT_EQ(toRaw(API::vst2), "vst2");
}

TEST(ConversionDirectionRefusal, EveryPair) {
    using Refusal = ConversionDirectionRefusal;
    const auto ptx = DAWFormat::ptx, rpp = DAWFormat::rpp, cpr = DAWFormat::cpr,
               npr = DAWFormat::npr;
    struct Case {
        DAWFormat source;
        DAWFormat target;
        std::optional<Refusal> refusal;
    };
    const std::vector<Case> cases = {
        {ptx, ptx, Refusal::sameFormat},   {ptx, rpp, std::nullopt},
        {ptx, cpr, std::nullopt},          {ptx, npr, std::nullopt},
        {rpp, ptx, std::nullopt},          {rpp, rpp, Refusal::sameFormat},
        {rpp, cpr, std::nullopt},          {rpp, npr, std::nullopt},
        {cpr, ptx, std::nullopt},          {cpr, rpp, std::nullopt},
        {cpr, cpr, Refusal::sameFormat},   {cpr, npr, Refusal::cubaseNuendo},
        {npr, ptx, std::nullopt},          {npr, rpp, std::nullopt},
        {npr, cpr, Refusal::cubaseNuendo}, {npr, npr, Refusal::sameFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((PluginDirection{c.source, c.target}).description());
        EXPECT_EQ(refusal(c.source, c.target), c.refusal);
    }
}

TEST(ConversionDirectionRefusal, TextsAndError) {
    EXPECT_EQ(toRaw(ConversionDirectionRefusal::sameFormat), "sameFormat");
    EXPECT_EQ(toRaw(ConversionDirectionRefusal::cubaseNuendo), "cubaseNuendo");
    EXPECT_EQ(fromRaw<ConversionDirectionRefusal>("cubaseNuendo"),
              ConversionDirectionRefusal::cubaseNuendo);
    EXPECT_EQ(message(ConversionDirectionRefusal::sameFormat),
              "input and output formats must differ");
    EXPECT_EQ(message(ConversionDirectionRefusal::cubaseNuendo),
              "Cubase and Nuendo open each other's projects natively; converting between .cpr and "
              ".npr is not offered");
    const ConversionDirectionRefusalError error(ConversionDirectionRefusal::cubaseNuendo);
    EXPECT_EQ(error.refusal(), ConversionDirectionRefusal::cubaseNuendo);
    EXPECT_EQ(std::string(error.what()), message(ConversionDirectionRefusal::cubaseNuendo));
}

TEST(PluginDirection, TextFormEqualityAndSupportedList) {
    EXPECT_EQ((PluginDirection{DAWFormat::npr, DAWFormat::rpp}).description(), "npr->rpp");
    EXPECT_EQ((PluginDirection{DAWFormat::ptx, DAWFormat::rpp}).description(), "ptx->rpp");

    const PluginDirection forward{DAWFormat::ptx, DAWFormat::rpp};
    const PluginDirection same{DAWFormat::ptx, DAWFormat::rpp};
    const PluginDirection backward{DAWFormat::rpp, DAWFormat::ptx};
    EXPECT_EQ(forward, same);
    EXPECT_EQ(forward.hashValue(), same.hashValue());
    EXPECT_NE(forward, backward);
    const std::unordered_set<PluginDirection> set = {forward, same, backward};
    EXPECT_EQ(set.size(), 2u);

    std::vector<std::string> supported;
    for (const PluginDirection& direction : PluginDirection::supported()) {
        supported.push_back(direction.description());
    }
    EXPECT_EQ(supported, (std::vector<std::string>{"ptx->rpp", "ptx->cpr", "ptx->npr", "rpp->ptx",
                                                   "rpp->cpr", "rpp->npr", "cpr->ptx", "cpr->rpp",
                                                   "npr->ptx", "npr->rpp"}));
    EXPECT_EQ(&PluginDirection::supported(), &PluginDirection::supported());
}

TEST(PluginReleasePolicyAndCapabilities, Values) {
    EXPECT_TRUE(PluginReleasePolicy{}.pluginConversionEnabled);
    EXPECT_NE(PluginReleasePolicy{false}, PluginReleasePolicy{true});

    PluginTargetCapabilities left;
    left.aaxMakerStems[2] = {0x01, 0x02};
    left.steinbergSpeakerSets["5.1"] = 6;
    PluginTargetCapabilities right = left;
    EXPECT_EQ(left, right);
    right.aaxMakerStems[2].tail = 0x03;
    EXPECT_NE(left, right);
    right = left;
    right.steinbergSpeakerSets["7.1"] = 8;
    EXPECT_NE(left, right);
}

}  // namespace
}  // namespace mavrelund
