#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/text/Base64.hpp"

namespace mavrelund {

// Builds the little-endian bytes of a stored plug-in state for tests.
class RPPStateBytes {
  public:
    RPPStateBytes& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    RPPStateBytes& u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    RPPStateBytes& f64(double value) { return u64(std::bit_cast<std::uint64_t>(value)); }
    RPPStateBytes& raw(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    RPPStateBytes& text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    RPPStateBytes& fill(std::size_t count, std::uint8_t value) {
        bytes_.insert(bytes_.end(), count, value);
        return *this;
    }

    const Bytes& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    std::string base64() const { return Base64::encode(bytes_); }

  private:
    Bytes bytes_;
};

// The base64 text cut into lines of `width` characters, as REAPER writes state text.
inline std::string wrapped(const std::string& text, std::size_t width) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); i += width) {
        if (i > 0)
            lines += '\n';
        lines += text.substr(i, width);
    }
    return lines;
}

}  // namespace mavrelund
