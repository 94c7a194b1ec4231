#include "catalog/codecs/VST3ComponentStateCarrier.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund {
namespace {

namespace Carrier = VST3ComponentStateCarrier;

constexpr const char* envelopeDetail = "Reaper VST3 state envelope";
constexpr const char* controllerDetail = "Reaper VST3 controller frame";

struct LE {
    Bytes bytes;
    LE& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    LE& raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

const Bytes component = {0xC1, 0xC2, 0xC3};
const Bytes controller = {0xD1, 0xD2};

// K = 3 and 1, three component bytes, M = 2 and 0, two controller bytes.
Bytes chunk(std::uint32_t componentFlag = 1, std::uint32_t controllerFlag = 0) {
    return LE{}
        .u32(3)
        .u32(componentFlag)
        .raw(component)
        .u32(2)
        .u32(controllerFlag)
        .raw(controller)
        .bytes;
}

// REAPER's header in front of `body`: a leading word, the magic, the pin counts with their
// 8-byte masks, then the chunk length and its two words.
Bytes reaper(const Bytes& body, std::uint32_t inputs = 1, std::uint32_t outputs = 1,
             std::uint32_t chunkWord = 1) {
    LE out;
    out.u32(0x1234).raw({0xEE, 0x5E, 0xED, 0xFE}).u32(inputs);
    for (std::uint32_t i = 0; i < inputs && i <= 1024; ++i)
        out.u32(1u << (i % 32)).u32(0);
    out.u32(outputs);
    for (std::uint32_t i = 0; i < outputs && i <= 1024; ++i)
        out.u32(1u << (i % 32)).u32(0);
    out.u32(static_cast<std::uint32_t>(body.size())).u32(chunkWord).u32(0x10FFFF).raw(body);
    return out.bytes;
}

Bytes prefix(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure.code, PluginCatalogErrorCode::semanticInvalid);
        return failure.detail;
    }
    return "(no failure)";
}

TEST(VST3ComponentStateCarrier, FramesTheChunkWithAndWithoutREAPERHeader) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t componentStart;
    };
    const Bytes withHeader = reaper(chunk());
    const Case cases[] = {
        {"bare chunk", chunk(), 8},
        {"REAPER header, one pin each way", withHeader, 16 + 16 + 12 + 8},
        {"trailing bytes after the chunk end",
         [&] {
             Bytes b = withHeader;
             b.insert(b.end(), {0, 0, 0, 0, 1, 0, 0, 0, 9, 9});
             return b;
         }(),
         16 + 16 + 12 + 8},
        {"no pins", reaper(chunk(), 0, 0), 16 + 12 + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Carrier::Frame frame = Carrier::frame(c.bytes);
        EXPECT_EQ(frame.component, component);
        EXPECT_EQ(frame.controller, controller);
        EXPECT_EQ(Carrier::componentState(c.bytes), component);
        const Carrier::Envelope envelope = Carrier::envelope(c.bytes);
        EXPECT_EQ(envelope.bytes, c.bytes);
        EXPECT_EQ(envelope.componentStart, c.componentStart);
        EXPECT_EQ(envelope.componentEnd, c.componentStart + 3);
        EXPECT_EQ(envelope.chunkEnd,
                  c.componentStart - 8 + static_cast<std::int64_t>(chunk().size()));
    }
}

TEST(VST3ComponentStateCarrier, RefusesBrokenEnvelopes) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes chunkPastEnd = reaper(chunk());
    chunkPastEnd.pop_back();  // the chunk length now runs one byte past the buffer
    Bytes componentPastChunk = chunk();
    componentPastChunk[0] = 100;
    Bytes hugePins = reaper(chunk());
    hugePins[8] = 0xFF, hugePins[9] = 0xFF, hugePins[10] = 0xFF, hugePins[11] = 0xFF;
    const Case cases[] = {
        {"7 bytes", Bytes(7, 0)},
        {"empty", Bytes{}},
        {"1025 input pins", reaper(chunk(), 1025, 1)},
        {"1025 output pins", reaper(chunk(), 1, 1025)},
        {"input pin count 2^32-1", hugePins},
        {"chunk word not 1", reaper(chunk(), 1, 1, 2)},
        {"chunk past the buffer", chunkPastEnd},
        {"component flag 0", chunk(0)},
        {"component flag 0 behind header", reaper(chunk(0))},
        {"component past the chunk", componentPastChunk},
        {"header cut inside the pin masks", prefix(reaper(chunk(), 4, 4), 30)},
        {"magic only", LE{}.u32(0).raw({0xEE, 0x5E, 0xED, 0xFE}).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { Carrier::envelope(c.bytes); }), envelopeDetail);
        EXPECT_EQ(failureOf([&] { Carrier::componentState(c.bytes); }), envelopeDetail);
        EXPECT_EQ(failureOf([&] { Carrier::frame(c.bytes); }), envelopeDetail);
    }
}

TEST(VST3ComponentStateCarrier, RefusesBrokenControllerFrames) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes componentOnly = LE{}.u32(3).u32(1).raw(component).bytes;
    Bytes controllerPastChunk = chunk();
    controllerPastChunk[11] = 3;  // M = 3 with two bytes left
    const Case cases[] = {
        {"controller flag 1", chunk(1, 1)},
        {"chunk ends after the component", componentOnly},
        {"chunk ends after the component, behind header", reaper(componentOnly)},
        {"seven bytes after the component",
         LE{}.u32(3).u32(1).raw(component).raw(Bytes(7, 0)).bytes},
        {"controller past the chunk", controllerPastChunk},
        {"controller past the chunk, behind header", reaper(controllerPastChunk)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The component is still there for a caller that wants only it.
        EXPECT_EQ(Carrier::componentState(c.bytes), component);
        EXPECT_EQ(failureOf([&] { Carrier::frame(c.bytes); }), controllerDetail);
    }
}

TEST(VST3ComponentStateCarrier, ControllerEndsAtTheChunkNotTheBuffer) {
    // The bytes after REAPER's chunk would complete the controller; they are not its.
    Bytes inner = chunk();
    inner.pop_back();
    Bytes bytes = reaper(inner);
    bytes.push_back(0xD2);
    EXPECT_EQ(failureOf([&] { Carrier::frame(bytes); }), controllerDetail);
}

}  // namespace
}  // namespace mavrelund
