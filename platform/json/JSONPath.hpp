#pragma once

// Steps of the JSON path texts that errors and reports name a value by, such as
// $.session.tracks[3].name: a member step appends "." and the key as it stands (no quoting
// or escaping), an element step appends the index in decimal between square brackets.

#include <cstddef>
#include <string>
#include <string_view>

namespace mavrelund {

// `path` + "." + `key`.
std::string memberPath(std::string_view path, std::string_view key);
// `path` + "[" + `index` in decimal + "]".
std::string elementPath(std::string_view path, std::size_t index);

}  // namespace mavrelund
