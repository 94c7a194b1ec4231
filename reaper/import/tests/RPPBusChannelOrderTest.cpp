#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/model/QVXAudioFormats.hpp"
#include "reaper/import/RPPBusChannelOrder.hpp"
#include "reaper/read/RPPTrack.hpp"

namespace mavrelund {
namespace {

TEST(RPPBusChannelOrderTest, EveryTableIsAPermutationWithNames) {
    const std::vector<std::string> formats = {"mono", "stereo", "3.0", "4.0",   "5.0",
                                              "5.1",  "7.0",    "7.1", "7.0.2", "7.1.2"};
    for (const std::string& format : formats) {
        SCOPED_TRACE(format);
        const auto n = QVXAudioFormats::channelCount(format);
        ASSERT_TRUE(n);
        const auto numbers = RPPBusChannelOrder::channelNumbers(format, *n);
        ASSERT_TRUE(numbers);
        std::vector<std::int64_t> sorted = *numbers;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int64_t> identity(static_cast<std::size_t>(*n));
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity);
        // The numbers invert the order table.
        const auto order = RPPBusChannelOrder::orderTable(format);
        for (std::size_t k = 0; k < order->size(); ++k) {
            EXPECT_EQ((*numbers)[static_cast<std::size_t>((*order)[k])],
                      static_cast<std::int64_t>(k));
        }
        if (const auto names = RPPBusChannelOrder::speakerNames(format)) {
            EXPECT_EQ(static_cast<std::int64_t>(names->size()), *n);
        }
    }
    EXPECT_EQ(*RPPBusChannelOrder::channelNumbers("5.1"),
              (std::vector<std::int64_t>{0, 2, 1, 5, 3, 4}));
    EXPECT_FALSE(RPPBusChannelOrder::channelNumbers("5.1", 8));
    EXPECT_EQ(*RPPBusChannelOrder::channelNumbers("4.0"), (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_FALSE(RPPBusChannelOrder::orderTable("unknown"));
}

TEST(RPPBusChannelOrderTest, NumberedFormatsUseIdentity) {
    const std::string twelve = RPPBusChannelOrder::numberedFormat(12);
    EXPECT_EQ(twelve, "unqualified.numbered.12ch");
    const auto numbers = RPPBusChannelOrder::channelNumbers(twelve, 12);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->size(), 12u);
    EXPECT_EQ(numbers->back(), 11);
    EXPECT_FALSE(RPPBusChannelOrder::channelNumbers(twelve, 10));
    EXPECT_FALSE(RPPBusChannelOrder::channelNumbers(RPPBusChannelOrder::numberedFormat(0), 0));
}

TEST(RPPBusChannelOrderTest, SpeakerNamesByCount) {
    EXPECT_EQ(*RPPBusChannelOrder::speakerNames(8), *RPPBusChannelOrder::speakerNames("7.1"));
    EXPECT_FALSE(RPPBusChannelOrder::speakerNames(7));
    EXPECT_EQ(RPPBusChannelOrder::speakerNames(10)->back(), "Rts");
}

TEST(RPPBusChannelOrderTest, TrackFormats) {
    struct Case {
        std::int64_t channels;
        std::int64_t panMode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {2, 5, "mono"},
        {2, 6, "stereo"},
        {1, 3, "mono"},
        {0, 0, "stereo"},
        {11, 0, *QVXAudioFormats::formatName(12)},
        {6, 0, *QVXAudioFormats::formatName(6)},
        {17, 0, "unknown"},
        {-1, 0, *QVXAudioFormats::formatName(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "/" + std::to_string(c.panMode));
        EXPECT_EQ(RPPToQVXAdapter::formatForTrack(c.channels, c.panMode), c.expected);
    }
}

RPPAuxRecv receive(std::int64_t srcWidthCode, std::int64_t dstWidthCode) {
    RPPAuxRecv result;
    result.srcChannelMask = srcWidthCode << 10;
    result.dstChannelMask = (dstWidthCode << 10) | 2;
    return result;
}

TEST(RPPBusChannelOrderTest, ReceiveFormats) {
    struct Case {
        const char* name;
        std::vector<RPPAuxRecv> receives;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"source width used when destination code is 0",
         {receive(2, 0)},
         QVXAudioFormats::formatName(4)},
        {"destination width wins", {receive(2, 1)}, "mono"},
        {"default stereo", {receive(0, 0), receive(0, 0)}, "stereo"},
        {"mixed widths", {receive(0, 0), receive(1, 0)}, std::nullopt},
        {"none", {}, std::nullopt},
        {"above 16", {receive(9, 0)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPToQVXAdapter::receiveFormat(c.receives), c.expected);
    }
    EXPECT_EQ(RPPBusChannelOrder::receiveChannelWidth(receive(2, 0)), 4);
}

}  // namespace
}  // namespace mavrelund
