#pragma once

#include <string_view>

namespace mavrelund::Text {

// Whether trimming white space and line breaks (Unicode White_Space: tabs, line and
// paragraph separators, no-break and ideographic spaces) would leave nothing. Text that is
// not well-formed UTF-8 is never blank.
bool isBlank(std::string_view text);

}  // namespace mavrelund::Text
