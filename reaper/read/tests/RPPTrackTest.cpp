#include "reaper/read/RPPTrack.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Source = RPPTrack::PanEnvelopeSource;

TEST(RPPTrackTest, PanEnvelopeSourceNeverPicksBalanceInDualPanMode) {
    const std::vector<RPPEnvPoint> points{{0.0, 0.5, 0}};
    const std::vector<RPPEnvPoint> none;
    struct Case {
        const char* name;
        std::int64_t panMode;
        bool balance, left, right;
        Source expected;
    };
    const Case cases[] = {
        {"balance in stereo pan mode", 5, true, true, true, Source::balance},
        {"dual pan mode ignores balance", 6, true, false, false, Source::none},
        {"dual pan mode takes left first", 6, true, true, true, Source::dualLeft},
        {"other mode falls through to right", 5, false, false, true, Source::dualRight},
        {"other mode falls through to left", 0, false, true, true, Source::dualLeft},
        {"nothing", 0, false, false, false, Source::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTrack track;
        track.panMode = c.panMode;
        track.panEnvBalance = c.balance ? std::vector<RPPEnvPoint>{{1.0, 0.1, 0}} : none;
        track.panEnvDualL = c.left ? std::vector<RPPEnvPoint>{{2.0, 0.2, 0}} : none;
        track.panEnvelopeR = c.right ? std::vector<RPPEnvPoint>{{3.0, 0.3, 0}} : none;
        EXPECT_EQ(track.panEnvelopeSource(), c.expected);
        switch (c.expected) {
            case Source::balance:
                EXPECT_EQ(track.panEnvelope(), track.panEnvBalance);
                break;
            case Source::dualLeft:
                EXPECT_EQ(track.panEnvelope(), track.panEnvDualL);
                break;
            case Source::dualRight:
                EXPECT_EQ(track.panEnvelope(), track.panEnvelopeR);
                break;
            case Source::none:
                EXPECT_TRUE(track.panEnvelope().empty());
                break;
        }
    }
}

TEST(RPPTrackTest, CanonicalGUIDNeedsEveryIdentityTextToAgree) {
    const std::string upper = "{0F3C2A9E-1B4D-4E5F-8A6B-7C8D9E0F1A2B}";
    const std::string lower = "{0f3c2a9e-1b4d-4e5f-8a6b-7c8d9e0f1a2b}";
    const std::string other = "{11111111-2222-3333-4444-555555555555}";
    const std::string canonical = "0f3c2a9e-1b4d-4e5f-8a6b-7c8d9e0f1a2b";
    struct Case {
        const char* name;
        std::string trackGUID;
        std::vector<std::string> trackIDTokens;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"no identity texts", "", {}, std::nullopt},
        {"GUID alone", upper, {}, canonical},
        {"TRACKID alone", "", {lower}, canonical},
        {"GUID and TRACKID differ only in case", upper, {lower}, canonical},
        {"TRACKID without braces", "", {canonical}, std::nullopt},
        {"GUID and TRACKID name different UUIDs", upper, {other}, std::nullopt},
        {"an empty TRACKID text spoils agreement", upper, {""}, std::nullopt},
        {"two agreeing TRACKIDs", "", {lower, upper}, canonical},
        {"quoted GUID is 40 bytes", "'" + upper + "'", {}, std::nullopt},
        {"braces without a UUID", "{0F3C2A9E_1B4D_4E5F_8A6B_7C8D9E0F1A2B}", {}, std::nullopt},
        {"non-hex digit", "{0F3C2A9G-1B4D-4E5F-8A6B-7C8D9E0F1A2B}", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTrack track;
        track.trackGUID = c.trackGUID;
        track.trackIDTokens = c.trackIDTokens;
        EXPECT_EQ(track.canonicalGUID(), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
