#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode operations on UTF-8 texts, giving texts the identity, length and order rules the
// rest of the program relies on.
//
// Ill-formed UTF-8 never crashes and never passes through: every operation first reads the
// input as if each maximal ill-formed subsequence were one U+FFFD REPLACEMENT CHARACTER (the
// Unicode recommended practice), so the results are always well-formed UTF-8.
//
// Operations that need the Unicode library throw `TextError::Kind::tooLong` for non-ASCII
// texts longer than `maximumUnicodeLength` bytes, and `unicodeServiceFailed` when the library
// itself fails (for example out of memory). Pure ASCII texts never reach the library.
// Every function is safe to call from several threads at once.
namespace mavrelund::Text {

inline constexpr std::size_t maximumUnicodeLength = 0x7FFFFFFF;

// Canonical composition (NFC).
std::string nfc(std::string_view text);

// Canonical decomposition (NFD).
std::string nfd(std::string_view text);

// Whether the two texts are canonically equivalent, i.e. have equal NFC forms.
bool canonicallyEqual(std::string_view a, std::string_view b);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);

// The order a file browser shows names in: root-locale collation with runs of digits compared
// by numeric value ("file2" before "file10"), letter case and character width ignored, accents
// significant, canonically equivalent texts equal. Returns -1, 0 or 1. Texts that differ only
// in case or in leading zeros of a number compare 0; callers needing a total order add their
// own tie-break.
int localizedStandardCompare(std::string_view a, std::string_view b);

// Strict well-formedness: shortest forms only, no surrogate code points, nothing above
// U+10FFFF. NUL bytes are well-formed.
bool isValidUTF8(std::string_view text);

// The text with each maximal ill-formed subsequence replaced by U+FFFD; well-formed text is
// returned unchanged. Needs no Unicode library, so it never throws.
std::string repairedUTF8(std::string_view text);

}  // namespace mavrelund::Text
