#pragma once

#include "core/model/QVXPoolFile.hpp"

#include <set>
#include <string>
#include <string_view>

namespace mavrelund {

struct QVXSession;

// The key under which a pool file's media name is compared: its `name` lower-cased when it
// has one (even an empty one); otherwise the file name of its path, lower-cased, without its
// extension unless the file is video.
std::string mediaNameKey(const QVXPoolFile& file);

// The text after the last "." of the last "/"-separated component; empty when there is
// none. A leading "." (".wav") does not start an extension.
std::string mediaPathExtension(std::string_view name);
// The name with that "." and its extension removed; a name without extension stays.
std::string mediaNameWithoutExtension(std::string_view name);

// The lower-cased name, and without its extension too when that is an audio extension.
std::set<std::string> mediaNameKeys(std::string_view name);
std::set<std::string> ambiguousAudioMediaNames(const QVXSession& session);
std::set<std::string> ambiguousVideoMediaNames(const QVXSession& session);
std::vector<std::string> poolNameCollisionProblems(const QVXSession& session);

}  // namespace mavrelund
