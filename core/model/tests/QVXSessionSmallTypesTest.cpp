#include "core/model/QVXClipDefaultColorMode.hpp"
#include "core/model/QVXSampleEncoding.hpp"
#include "core/model/QVXSessionPanLaw.hpp"
#include "core/model/QVXSourceReadIssue.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXSessionSmallTypes, RawValuesParseExactly) {
    EXPECT_EQ(fromRaw<QVXSampleEncoding>("float"), QVXSampleEncoding::floatingPoint);
    EXPECT_EQ(fromRaw<QVXSampleEncoding>("integer"), QVXSampleEncoding::integer);
    EXPECT_EQ(toRaw(QVXSampleEncoding::floatingPoint), "float");
    for (const char* text : {"floatingPoint", "Float", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRaw<QVXSampleEncoding>(text), std::nullopt);
    }
    EXPECT_EQ(fromRaw<QVXClipDefaultColorMode>("trackColor"), QVXClipDefaultColorMode::trackColor);
    EXPECT_EQ(fromRaw<QVXClipDefaultColorMode>("none"), QVXClipDefaultColorMode::none);
    EXPECT_EQ(fromRaw<QVXClipDefaultColorMode>("track"), std::nullopt);
}

TEST(QVXSessionSmallTypes, PanLawEquality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(QVXSessionPanLaw::depthDB(-3.0), QVXSessionPanLaw::equalPower());
    EXPECT_EQ(QVXSessionPanLaw::depthDB(-3.0).effectiveDepthDB(),
              QVXSessionPanLaw::equalPower().effectiveDepthDB());
    EXPECT_NE(QVXSessionPanLaw::depthDB(nan), QVXSessionPanLaw::depthDB(nan));
    EXPECT_EQ(QVXSessionPanLaw::depthDB(0.0), QVXSessionPanLaw::depthDB(-0.0));
    EXPECT_EQ(QVXSessionPanLaw::equalPower(), QVXSessionPanLaw::equalPower());
    EXPECT_EQ(QVXSessionPanLaw::depthDB(-4.5).effectiveDepthDB(), -4.5);
}

TEST(QVXSessionSmallTypes, SourceIssueCopiesTellAbsentFromEmptyOwner) {
    const QVXSourceIssueCopy absent{"Crossfade", "Clip 1", "dropped", std::nullopt};
    const QVXSourceIssueCopy empty{"Crossfade", "Clip 1", "dropped", std::string()};
    EXPECT_NE(absent, empty);
    EXPECT_NE(std::hash<QVXSourceIssueCopy>{}(absent), std::hash<QVXSourceIssueCopy>{}(empty));
    EXPECT_EQ(std::hash<QVXSourceIssueCopy>{}(absent),
              std::hash<QVXSourceIssueCopy>{}(QVXSourceIssueCopy(absent)));
}

TEST(QVXSessionSmallTypes, SourceReadIssueInitialisers) {
    const QVXSourceReadIssue plain("Audio pool metadata", "Take 1.wav", "unreadable",
                                   "source.sectionOmitted", std::nullopt, "T1", std::nullopt);
    EXPECT_FALSE(plain.presentation.has_value());
    EXPECT_FALSE(plain.insertContentOwner.has_value());
    EXPECT_EQ(plain.ownerTrackID, "T1");

    UserMessage message;
    message.subject = "Take 1.wav";
    const QVXSourceReadIssue presented("Audio pool metadata", "Take 1.wav", "unreadable",
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       message);
    EXPECT_EQ(presented.presentation, message);
    EXPECT_FALSE(presented.insertContentOwner.has_value());
    EXPECT_NE(plain, presented);
}

}  // namespace
}  // namespace mavrelund
