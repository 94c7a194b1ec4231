#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace mavrelund {

// The identity of a name, path or identifier text. Canonically equivalent texts (a precomposed
// letter and the same letter followed by a combining mark) make equal keys with equal hashes.
// Keys order by the Unicode scalar values of their NFC form, which for ASCII is byte order.
// Ill-formed UTF-8 is stored with U+FFFD in place of each ill-formed subsequence (see Text.hpp).
class TextKey {
  public:
    TextKey() = default;  // the empty text
    explicit TextKey(std::string_view text);

    // The NFC form of the text the key was made from.
    const std::string& text() const { return text_; }

    bool operator==(const TextKey&) const = default;
    // UTF-8 byte order equals scalar-value order, and std::string compares bytes unsigned.
    std::strong_ordering operator<=>(const TextKey& other) const { return text_ <=> other.text_; }

  private:
    std::string text_;
};

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::TextKey> {
    std::size_t operator()(const mavrelund::TextKey& key) const noexcept {
        return std::hash<std::string>{}(key.text());
    }
};
