// Buses and hardware paths.

#include "core/qvxjson/QVXJSONCodecBuses.hpp"

#include "core/model/QVXSession.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;
using QVXCodecTestText::value;

TEST(QVXJSONCodecBuses, DefaultBus) {
    const QVXBus bus = Codec::decodeBus(object("{}"));
    EXPECT_EQ(bus.format, "stereo");
    EXPECT_EQ(text(Codec::encodeBus(bus)), R"({"format":"stereo","name":""})");
}

TEST(QVXJSONCodecBuses, ReadingRules) {
    const struct {
        const char* name;
        const char* input;
        std::optional<std::vector<std::int64_t>> parentChannels;
        bool isRouted;
        std::int64_t channels;
    } cases[] = {
        {"parentChannels missing", "{}", std::nullopt, false, 0},
        {"parentChannels empty", R"({"parentChannels":[]})", std::vector<std::int64_t>{}, false, 0},
        {"parentChannels unreadable", R"({"parentChannels":"1,2"})", std::vector<std::int64_t>{},
         false, 0},
        {"isRouted 2", R"({"isRouted":2})", std::nullopt, true, 0},
        {"isRouted as text", R"({"isRouted":"true"})", std::nullopt, false, 0},
        {"channels 2.9", R"({"channels":2.9})", std::nullopt, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXBus bus = Codec::decodeBus(object(c.input));
        EXPECT_EQ(bus.parentChannels, c.parentChannels);
        EXPECT_EQ(bus.isRouted, c.isRouted);
        EXPECT_EQ(bus.channels, c.channels);
    }
    QVXBus bus;
    bus.parentChannels = std::vector<std::int64_t>{};
    EXPECT_EQ(text(Codec::encodeBus(bus)), R"({"format":"","name":"","parentChannels":[]})");
}

TEST(QVXJSONCodecBuses, HardwarePathPorts) {
    const struct {
        const char* name;
        const char* input;
        std::optional<std::size_t> ports;
    } cases[] = {
        {"no ports", R"({"name":"Out"})", std::nullopt},
        {"empty ports", R"({"ports":[]})", 0},
        {"ports not an array", R"({"ports":7})", 0},
        {"ports with a number", R"({"ports":[{"state":"connected"},5]})", 0},
        {"one port", R"({"ports":[{"state":"connected"}]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXHardwarePath path = Codec::decodeHardwarePath(object(c.input));
        ASSERT_EQ(path.ports.has_value(), c.ports.has_value());
        if (path.ports) {
            EXPECT_EQ(path.ports->size(), *c.ports);
        }
    }
    const QVXHardwarePath path = Codec::decodeHardwarePath(
        object(R"({"ports":[{"state":"Connected","portName":"Out 1"}]})"));
    ASSERT_TRUE(path.ports);
    EXPECT_EQ(path.ports->at(0),
              (QVXHardwarePort{QVXHardwarePort::State::unknown, std::nullopt, "Out 1"}));
    EXPECT_EQ(text(Codec::encodeHardwarePath(path)),
              R"({"channels":[],"name":"","ports":[{"portName":"Out 1","state":"unknown"}]})");
    EXPECT_TRUE(Codec::decodeHardwarePaths(*value("[]").getArray()).empty());
}

TEST(QVXJSONCodecBuses, SessionWithOneBusWritesOnlyThatSection) {
    QVXSession session;
    session.buses = {Codec::decodeBus(object(R"({"name":"Main","id":1})"))};
    EXPECT_EQ(text(Codec::encodeSession(session)),
              R"({"buses":[{"format":"stereo","id":1,"name":"Main"}],"sampleRate":48000})");
    EXPECT_EQ(Codec::decodeSession(Codec::encodeSession(session)).buses, session.buses);
}

}  // namespace
}  // namespace mavrelund
