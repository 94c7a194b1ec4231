#pragma once

// Byte builders for the WAV tests: chunks, RIFF/RF64/AIFF files and sample data made in memory,
// so each structural case is one line of a table.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

namespace mavrelund::testing {

inline void putLE(Bytes& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void putBE(Bytes& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A chunk with a little-endian size (or `sizeField` when given) and a pad byte for odd bodies.
inline Bytes chunk(const std::string& id, const Bytes& body, std::int64_t sizeField = -1,
                   bool pad = true) {
    Bytes out;
    putText(out, id);
    putLE(out, sizeField < 0 ? body.size() : static_cast<std::uint64_t>(sizeField), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline Bytes chunkBE(const std::string& id, const Bytes& body) {
    Bytes out;
    putText(out, id);
    putBE(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

// A plain (16-byte) or extensible (40-byte) fmt body.
inline Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, std::optional<std::uint32_t> mask = std::nullopt,
                     std::uint16_t subFormat = 1) {
    Bytes out;
    putLE(out, mask ? 0xFFFE : tag, 2);
    putLE(out, channels, 2);
    putLE(out, rate, 4);
    putLE(out, static_cast<std::uint64_t>(rate) * channels * (bits / 8), 4);
    putLE(out, channels * (bits / 8), 2);
    putLE(out, bits, 2);
    if (mask) {
        putLE(out, 22, 2);
        putLE(out, bits, 2);
        putLE(out, *mask, 4);
        putLE(out, subFormat, 2);
        const std::uint8_t rest[] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), std::begin(rest), std::end(rest));
    }
    return out;
}

inline Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// "RIFF" + size + "WAVE" + chunks; the size field is the true one unless given.
inline Bytes riff(const std::vector<Bytes>& chunks, const std::string& tag = "RIFF",
                  std::int64_t sizeField = -1) {
    const Bytes body = concat(chunks);
    Bytes out;
    putText(out, tag);
    putLE(out, sizeField < 0 ? body.size() + 4 : static_cast<std::uint64_t>(sizeField), 4);
    putText(out, "WAVE");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes ds64Body(std::uint64_t riffSize, std::uint64_t dataSize, std::uint64_t frames) {
    Bytes out;
    putLE(out, riffSize, 8);
    putLE(out, dataSize, 8);
    putLE(out, frames, 8);
    putLE(out, 0, 4);
    return out;
}

// 80-bit extended value of a whole rate.
inline Bytes extended(std::uint32_t rate) {
    Bytes out;
    if (rate == 0) {
        out.assign(10, 0);
        return out;
    }
    int shift = 0;
    while ((static_cast<std::uint64_t>(rate) << shift & 0x80000000u) == 0)
        ++shift;
    putBE(out, 16414 - shift, 2);
    putBE(out, static_cast<std::uint64_t>(rate) << shift, 4);
    putBE(out, 0, 4);
    return out;
}

inline Bytes aiff(std::uint16_t channels, std::uint16_t bits, const Bytes& rate80,
                  const Bytes& samples, const std::string& form = "AIFF") {
    Bytes comm;
    putBE(comm, channels, 2);
    putBE(comm, 0, 4);
    putBE(comm, bits, 2);
    comm.insert(comm.end(), rate80.begin(), rate80.end());
    Bytes ssnd;
    putBE(ssnd, 0, 4);
    putBE(ssnd, 0, 4);
    ssnd.insert(ssnd.end(), samples.begin(), samples.end());
    const Bytes body = concat({chunkBE("COMM", comm), chunkBE("SSND", ssnd)});
    Bytes out;
    putText(out, "FORM");
    putBE(out, body.size() + 4, 4);
    putText(out, form);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mavrelund::testing
