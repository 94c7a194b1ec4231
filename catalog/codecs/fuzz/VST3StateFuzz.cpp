// Feeds arbitrary bytes to REAPER's VST3 state envelope and to the Waves XPst codec: the
// envelope, component and frame readers; the record reader with the identity its bytes 12 to
// 15 name; the identity reader on the raw bytes as XML; and the state transform with its three
// offsets and the source/seed split drawn from the first input bytes. Each must answer with a
// result or a PluginCatalogFailure and nothing else, and what they hand out must agree with
// the bytes. A crash, a sanitizer report or a broken agreement is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "catalog/codecs/VST3ComponentStateCarrier.hpp"
#include "catalog/codecs/XPstFamilyStateCodec.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"

namespace {

using namespace mavrelund;

void require(bool condition) {
    if (!condition)
        std::abort();
}

void envelope(std::span<const std::uint8_t> bytes) {
    try {
        const auto found = VST3ComponentStateCarrier::envelope(bytes);
        require(0 <= found.componentStart && found.componentStart <= found.componentEnd &&
                found.componentEnd <= found.chunkEnd &&
                found.chunkEnd <= static_cast<std::int64_t>(bytes.size()));
        const Bytes component = VST3ComponentStateCarrier::componentState(bytes);
        require(std::equal(component.begin(), component.end(), bytes.begin() + found.componentStart,
                           bytes.begin() + found.componentEnd));
        const auto frame = VST3ComponentStateCarrier::frame(bytes);
        require(frame.component == component);
        require(frame.controller.size() <=
                static_cast<std::uint64_t>(found.chunkEnd - found.componentEnd));
    } catch (const PluginCatalogFailure&) {
    }
}

// Bytes `from` to `from + 4` as text, or a fixed identity when the input is shorter.
std::string identityAt(std::span<const std::uint8_t> bytes, std::size_t from) {
    if (bytes.size() < from + 4)
        return "ABCD";
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(from + 4));
}

void record(std::span<const std::uint8_t> bytes) {
    const std::string identity = identityAt(bytes, 12);
    try {
        const Bytes xml = XPstFamilyStateCodec::presetChunkXML(bytes, identity);
        require(XPstFamilyStateCodec::readIdentity(xml) == identity);
        require(std::equal(xml.begin(), xml.end(), bytes.begin() + 28));
    } catch (const PluginCatalogFailure&) {
    }
    try {
        XPstFamilyStateCodec::componentState(bytes);
    } catch (const PluginCatalogFailure&) {
    }
}

// Small offsets near the dialect edges most of the time, far ones sometimes.
std::int64_t offsetFrom(std::uint8_t byte) {
    switch (byte >> 6) {
        case 0:
            return byte & 0x3F;  // 0 to 63: around 28 and 56
        case 1:
            return 28;
        case 2:
            return 56 + (byte & 0x3F);
        default:
            return (byte & 1) ? INT64_MAX - (byte & 0x3E) : -static_cast<std::int64_t>(byte & 0x3F);
    }
}

void transform(std::span<const std::uint8_t> data) {
    if (data.size() < 4)
        return;
    // The source record mostly at or near the start of its document.
    const std::int64_t r = data[0] < 0x80 ? (data[0] & 0x0F) : offsetFrom(data[0]);
    const std::int64_t s = offsetFrom(data[1]);
    const std::int64_t t = offsetFrom(data[2]);
    const auto rest = data.subspan(4);
    // The source, then the seed (empty when the split byte points past the end).
    const std::size_t split = std::min<std::size_t>(rest.size(), std::size_t{data[3]} * 16);
    const auto source = rest.first(split);
    const auto seed = rest.subspan(split);
    const std::string identity = r >= 0 && static_cast<std::uint64_t>(r) <= source.size()
                                     ? identityAt(source, static_cast<std::size_t>(r) + 12)
                                     : "ABCD";
    try {
        const Bytes result = XPstFamilyStateCodec::transformState(source, seed, r, s, t, identity);
        // The result's header names its XML, which is the identity's.
        const auto xmlLength = XPstFamilyStateCodec::readUInt32(result, t - 8);
        require(xmlLength.has_value());
        require(XPstFamilyStateCodec::readUInt32(result, t - 28) == *xmlLength + 28ull);
        require(static_cast<std::uint64_t>(t) + *xmlLength <= result.size());
        const std::span<const std::uint8_t> xml(result.data() + t, *xmlLength);
        require(XPstFamilyStateCodec::readIdentity(xml) == identity);
    } catch (const PluginCatalogFailure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    envelope(bytes);
    record(bytes);
    XPstFamilyStateCodec::readIdentity(bytes);
    transform(bytes);
    return 0;
}
