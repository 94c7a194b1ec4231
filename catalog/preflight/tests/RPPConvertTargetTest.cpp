#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalog/preflight/QVXAudioChannelDecision.hpp"
#include "catalog/preflight/RPPConvertTarget.hpp"
#include "catalog/preflight/RPPImportDefaults.hpp"

namespace mavrelund {
namespace {

TEST(RPPConvertTargetTest, PathExtensions) {
    const std::vector<std::pair<std::string, std::optional<RPPConvertTarget>>> cases = {
        {"PTX", RPPConvertTarget::ptx}, {"Ptx", RPPConvertTarget::ptx},
        {"ptx", RPPConvertTarget::ptx}, {"cpr", RPPConvertTarget::cpr},
        {"NPR", RPPConvertTarget::npr}, {"rpp", std::nullopt},
        {"wav", std::nullopt},          {"", std::nullopt},
    };
    for (const auto& [extension, expected] : cases) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(convertTargetFromPathExtension(extension), expected);
    }
}

TEST(RPPConvertTargetTest, ChannelDecisionTable) {
    using A = QVXMediaAvailability;
    using D = QVXAudioChannelDecision;
    struct Case {
        const char* name;
        A availability;
        std::int64_t channels;
        bool force;
        std::optional<std::uint32_t> mask;
        D expected;
    };
    const std::vector<Case> cases = {
        {"offline without channels", A::offline, 0, false, 0x3, D::unclassified},
        {"offline", A::offline, 2, false, std::nullopt, D::unavailableLayout},
        {"unknown availability", A::unknown, 2, false, 0x3, D::unclassified},
        {"online without mask", A::online, 2, false, std::nullopt, D::unclassified},
        {"stereo mask", A::online, 2, false, 0x3, D::speakerLayout},
        {"three bits for two", A::online, 2, false, 0x7, D::unclassified},
        {"beyond the speaker bits", A::online, 1, false, 0x40000, D::unclassified},
        {"zero mask", A::online, 1, false, 0, D::unclassified},
        {"forced", A::online, 2, true, 0x3, D::unclassified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXAudioChannelDecisionRule::decide(c.availability, c.channels, c.force, c.mask),
                  c.expected);
    }
}

TEST(RPPConvertTargetTest, ImportDefaultsTrimAndSkipNothing) {
    const TrackDataOptions options = rppImportTrackDataOptions();
    EXPECT_TRUE(options.clipsAndMedia);
    EXPECT_FALSE(options.unusedPoolItems);
    EXPECT_FALSE(options.skipHiddenTracks);
    EXPECT_FALSE(options.monoCenterLFEParentSend);
    EXPECT_TRUE(options.getTrimOverlappingClips());
    EXPECT_FALSE(options.getCreateExtraTracksForOverlappingClips());
    EXPECT_TRUE(options.tempoMapAndTimeSignature);
}

}  // namespace
}  // namespace mavrelund
