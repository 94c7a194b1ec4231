#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mavrelund {

// Track and bus names of one conversion that must not collide although REAPER allows any
// number of equal names. One table of used names per conversion.
namespace RPPToQVXAdapter {

// Name key to the next number to try.
using UsedTrackNames = std::map<std::string, std::int64_t>;

// The comparison key of a name: its words (split at Unicode white space) joined by single
// spaces, lower-cased with the full Unicode mapping, in the form of its text key, so that
// canonically equivalent names collide.
std::string trackNameKey(std::string_view name);

// The name itself when its key is unused; otherwise the name as given, ".", and the first
// free number from the key's counter on.
std::string uniqueName(const std::string& name, UsedTrackNames& used);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
