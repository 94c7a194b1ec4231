#include "catalog/codecs/VST3ComponentStateCarrier.hpp"

#include <string>

#include "catalog/store/PluginCatalogFailure.hpp"
#include "platform/ByteCursor.hpp"

namespace mavrelund::VST3ComponentStateCarrier {
namespace {

constexpr const char* envelopeDetail = "Reaper VST3 state envelope";
constexpr const char* controllerDetail = "Reaper VST3 controller frame";

// REAPER's header magic, bytes 4 to 7 of an envelope.
constexpr std::uint8_t magic[4] = {0xEE, 0x5E, 0xED, 0xFE};
// More pins than any plug-in declares; checked before a count is multiplied.
constexpr std::uint32_t maximumPins = 1024;

[[noreturn]] void fail(const char* detail) {
    throw PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, detail);
}

// The component's place: offsets from the start of the buffer.
struct Location {
    std::uint64_t componentStart = 0;
    std::uint64_t componentEnd = 0;
    std::uint64_t chunkEnd = 0;
};

bool hasMagic(const ByteCursor& whole) {
    if (!whole.holds(4, 4))
        return false;
    ByteCursor cursor = whole.at(4);
    const auto bytes = cursor.take(4);
    for (std::size_t i = 0; i < 4; ++i)
        if (bytes[i] != magic[i])
            return false;
    return true;
}

// The chunk: [start, end) of the buffer.
struct Chunk {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

Chunk reaperChunk(const ByteCursor& whole) {
    ByteCursor cursor = whole.at(8);
    const std::uint32_t inputs = cursor.u32le();
    if (inputs > maximumPins)
        fail(envelopeDetail);
    cursor.skip(std::uint64_t{8} * inputs);  // input pin masks
    const std::uint32_t outputs = cursor.u32le();
    if (outputs > maximumPins)
        fail(envelopeDetail);
    cursor.skip(std::uint64_t{8} * outputs);  // output pin masks
    const std::uint32_t length = cursor.u32le();
    if (cursor.u32le() != 1)
        fail(envelopeDetail);
    cursor.u32le();  // present, any value
    const std::uint64_t start = cursor.position();
    // The chunk must end within the buffer: compared with what is left, never summed first.
    if (length > cursor.remaining())
        fail(envelopeDetail);
    return {start, start + length};
}

Location locate(std::span<const std::uint8_t> bytes) {
    const ByteCursor whole(bytes);
    if (whole.size() < 8)
        fail(envelopeDetail);
    try {
        const Chunk chunk = hasMagic(whole) ? reaperChunk(whole) : Chunk{0, whole.size()};
        ByteCursor cursor = whole.at(chunk.start).sub(chunk.end - chunk.start);
        const std::uint32_t componentLength = cursor.u32le();
        if (cursor.u32le() != 1)
            fail(envelopeDetail);
        const std::uint64_t componentStart = chunk.start + cursor.position();
        if (componentLength > cursor.remaining())
            fail(envelopeDetail);
        return {componentStart, componentStart + componentLength, chunk.end};
    } catch (const ByteCursorError&) {
        fail(envelopeDetail);
    }
}

Bytes copy(std::span<const std::uint8_t> bytes, std::uint64_t start, std::uint64_t end) {
    ByteCursor cursor = ByteCursor(bytes).at(start);
    const auto range = cursor.take(end - start);
    return Bytes(range.begin(), range.end());
}

}  // namespace

Envelope envelope(std::span<const std::uint8_t> bytes) {
    const Location location = locate(bytes);
    // Offsets are below the buffer's size, which fits a signed 64-bit integer.
    return {Bytes(bytes.begin(), bytes.end()), static_cast<std::int64_t>(location.componentStart),
            static_cast<std::int64_t>(location.componentEnd),
            static_cast<std::int64_t>(location.chunkEnd)};
}

Bytes componentState(std::span<const std::uint8_t> bytes) {
    const Location location = locate(bytes);
    return copy(bytes, location.componentStart, location.componentEnd);
}

Frame frame(std::span<const std::uint8_t> bytes) {
    const Location location = locate(bytes);
    try {
        // The controller's frame lies between the component's end and the chunk's end.
        ByteCursor cursor = ByteCursor(bytes)
                                .at(location.componentEnd)
                                .sub(location.chunkEnd - location.componentEnd);
        if (cursor.remaining() < 8)
            fail(controllerDetail);
        const std::uint32_t controllerLength = cursor.u32le();
        if (cursor.u32le() != 0)
            fail(controllerDetail);
        const auto controller = cursor.take(controllerLength);
        return {copy(bytes, location.componentStart, location.componentEnd),
                Bytes(controller.begin(), controller.end())};
    } catch (const ByteCursorError&) {
        fail(controllerDetail);
    }
}

}  // namespace mavrelund::VST3ComponentStateCarrier
