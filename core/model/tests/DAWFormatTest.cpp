#include "core/messages/UserMessageTarget.hpp"
#include "core/model/DAWFormat.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(DAWFormat, RawTexts) {
    struct Case {
        DAWFormat format;
        const char* raw;
    };
    const std::vector<Case> cases = {
        {DAWFormat::ptx, "ptx"},
        {DAWFormat::rpp, "rpp"},
        {DAWFormat::cpr, "cpr"},
        {DAWFormat::npr, "npr"},
    };
    EXPECT_EQ(allCases<DAWFormat>(), (std::vector<DAWFormat>{DAWFormat::ptx, DAWFormat::rpp,
                                                             DAWFormat::cpr, DAWFormat::npr}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toRaw(c.format), c.raw);
        EXPECT_EQ(fromRaw<DAWFormat>(c.raw), c.format);
    }
    for (const char* unknown : {"PTX", ".ptx", "ptxt", "", "dawproject"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(fromRaw<DAWFormat>(unknown), std::nullopt);
    }
}

TEST(DAWFormat, RawTextsInAnyASCIILetterCase) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<DAWFormat> expected;
    };
    const std::vector<Case> cases = {
        {"ptx", "ptx", DAWFormat::ptx},
        {"PTX", "PTX", DAWFormat::ptx},
        {"Ptx", "Ptx", DAWFormat::ptx},
        {"rpp", "rpp", DAWFormat::rpp},
        {"RPP", "RPP", DAWFormat::rpp},
        {"Rpp", "Rpp", DAWFormat::rpp},
        {"cpr", "cpr", DAWFormat::cpr},
        {"CPR", "CPR", DAWFormat::cpr},
        {"cPr", "cPr", DAWFormat::cpr},
        {"npr", "npr", DAWFormat::npr},
        {"NPR", "NPR", DAWFormat::npr},
        {"nPR", "nPR", DAWFormat::npr},
        {"empty", "", std::nullopt},
        {"other format", "drp", std::nullopt},
        {"trailing space", "rpp ", std::nullopt},
        {"leading space", " rpp", std::nullopt},
        {"with the dot", ".ptx", std::nullopt},
        {"longer", "rppx", std::nullopt},
        {"prefix", "pt", std::nullopt},
        {"family name", "steinberg", std::nullopt},
        {"application text", "PT 2023", std::nullopt},
        {"inner zero byte", std::string("pt\0x", 4), std::nullopt},
        {"full-width letters", "\xEF\xBC\xB0\xEF\xBC\xB4\xEF\xBC\xB8", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromRawIgnoringCase(c.text), c.expected);
    }
}

TEST(DAWFormat, CodesFamiliesAndMessageTargets) {
    struct Case {
        DAWFormat format;
        const char* code;
        bool steinberg;
        UserMessageTarget target;
    };
    const std::vector<Case> cases = {
        {DAWFormat::ptx, "PTX", false, UserMessageTarget::proTools},
        {DAWFormat::rpp, "RPP", false, UserMessageTarget::reaper},
        {DAWFormat::cpr, "CPR", true, UserMessageTarget::cubase},
        {DAWFormat::npr, "NPR", true, UserMessageTarget::nuendo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(upperCaseCode(c.format), c.code);
        EXPECT_EQ(fromRawIgnoringCase(c.code), c.format);
        EXPECT_EQ(isSteinberg(c.format), c.steinberg);
        EXPECT_EQ(messageTarget(c.format), c.target);
        EXPECT_EQ(formatOf(c.target), c.format);
    }
}

}  // namespace
}  // namespace mavrelund
