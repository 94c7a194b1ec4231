#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <map>
#include <string>

namespace mavrelund {

// Points a clip that plays a renamed pool file (by `sourcePoolID`, a key of `renames`) at
// the new name, keeping the extension of its old `sourceFile`; then does the same for the
// clips of its takes, at any depth. The clip's `name` is not changed.
void applyPoolRenames(QVXNestedClip& clip, const std::map<std::string, std::string>& renames);

// The path in standard form: a leading "~" expanded to the home folder, empty and "."
// components removed, ".." resolved against the component before it, no trailing slash.
std::string standardizedPoolPath(const std::string& path);

}  // namespace mavrelund
