#pragma once

// Builders for header images in tests: chunks with either byte order, and whole files.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/Bytes.hpp"

namespace mavrelund::testing {

inline Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes le(std::uint64_t value, int width) {
    Bytes out;
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

inline Bytes be(std::uint64_t value, int width) {
    Bytes out;
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes repeat(std::uint8_t byte, std::size_t count) {
    return Bytes(count, byte);
}

// A chunk with a little-endian size; the pad byte after an odd payload is added.
inline Bytes chunk(std::string_view id, const Bytes& payload) {
    Bytes out = cat({text(id), le(payload.size(), 4), payload});
    if (payload.size() % 2)
        out.push_back(0);
    return out;
}

// A chunk header that declares `size` without carrying the payload.
inline Bytes chunkHeader(std::string_view id, std::uint32_t size) {
    return cat({text(id), le(size, 4)});
}

inline Bytes chunkBE(std::string_view id, const Bytes& payload) {
    Bytes out = cat({text(id), be(payload.size(), 4), payload});
    if (payload.size() % 2)
        out.push_back(0);
    return out;
}

// "RIFF"/"RF64"/"BW64"/"FORM" file: magic, a size field, the form type and the chunks.
inline Bytes file(std::string_view magic, std::string_view form,
                  std::initializer_list<Bytes> chunks) {
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    const bool bigEndian = magic == "FORM";
    const std::uint64_t size = 4 + body.size();
    return cat({text(magic), bigEndian ? be(size, 4) : le(size, 4), text(form), body});
}

// A PCM "fmt " payload of 16 bytes.
inline Bytes pcmFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits) {
    const std::uint32_t align = static_cast<std::uint32_t>(channels) * (bits / 8);
    return cat(
        {le(tag, 2), le(channels, 2), le(rate, 4), le(rate * align, 4), le(align, 2), le(bits, 2)});
}

// An extensible "fmt " payload of 40 bytes with `mask`.
inline Bytes extensibleFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              std::uint32_t mask) {
    return cat({pcmFormat(0xFFFE, channels, rate, bits), le(22, 2), le(bits, 2), le(mask, 4),
                Bytes{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                      0x38, 0x9B, 0x71}});
}

// An AIFF "COMM" payload: channels, frames, bits and the 10 bytes of the 80-bit rate.
inline Bytes commPayload(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits,
                         const Bytes& rate80) {
    return cat({be(channels, 2), be(frames, 4), be(bits, 2), rate80});
}

// A "bext" payload of `size` bytes with the time reference and the 64-byte UMID field.
inline Bytes bextPayload(std::size_t size, std::uint64_t timeReference, const Bytes& umid) {
    Bytes payload(size, 0);
    const Bytes reference = le(timeReference, 8);
    for (std::size_t i = 0; i < 8 && 338 + i < size; ++i)
        payload[338 + i] = reference[i];
    for (std::size_t i = 0; i < umid.size() && 348 + i < size; ++i)
        payload[348 + i] = umid[i];
    return payload;
}

}  // namespace mavrelund::testing
