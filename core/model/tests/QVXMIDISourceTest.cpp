#include "core/model/QVXMIDISource.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXMIDISysEx, FramesItsData) {
    struct Case {
        const char* name;
        Bytes data;
        Bytes framed;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {0xF0, 0xF7}},
        {"start byte only", {0xF0}, {0xF0, 0xF7}},
        {"end byte only", {0xF7}, {0xF0, 0xF7}},
        {"bare message", {0x43, 0x10}, {0xF0, 0x43, 0x10, 0xF7}},
        {"framed", {0xF0, 0x43, 0xF7}, {0xF0, 0x43, 0xF7}},
        {"doubled end", {0xF0, 0xF7, 0xF7}, {0xF0, 0xF7, 0xF7}},
        {"missing end", {0xF0, 0x43}, {0xF0, 0x43, 0xF7}},
        {"missing start", {0x43, 0xF7}, {0xF0, 0x43, 0xF7}},
        {"inner framing bytes stay",
         {0x01, 0xF0, 0xF7, 0x02},
         {0xF0, 0x01, 0xF0, 0xF7, 0x02, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXMIDISysEx sysex(-5, c.data, 12);
        EXPECT_EQ(sysex.data, c.framed);
        EXPECT_EQ(sysex.tick, -5);
        EXPECT_EQ(sysex.positionSamples, 12);
    }
    EXPECT_EQ(QVXMIDISysEx().data, (Bytes{0xF0, 0xF7}));
}

}  // namespace
}  // namespace mavrelund
