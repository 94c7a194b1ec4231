#pragma once

#include <string>
#include <string_view>

namespace mavrelund::Text {

// The full Unicode lower-case mapping of the root locale ("ÄRGER" -> "ärger", the Kelvin
// sign -> "k"), independent of the user's language. Ill-formed UTF-8 sequences become
// U+FFFD first; errors as for the operations in Text.hpp.
std::string lowercased(std::string_view text);

// The full Unicode upper-case mapping of the root locale ("straße" -> "STRASSE"), on the
// same terms as `lowercased`.
std::string uppercased(std::string_view text);

// The form under which two texts that differ only in letter case or in accents compare
// equal ("Audio Files", "audio files" and "Áudio Fíles" all fold alike), for any language:
// full case folding of the root locale, canonical decomposition, nonspacing (combining) marks
// dropped, then canonical composition. Errors as for the operations in Text.hpp.
std::string folded(std::string_view text);

}  // namespace mavrelund::Text
