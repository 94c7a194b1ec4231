#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace mavrelund {

// Points a clip that plays a renamed pool file (by `sourcePoolID`, a key of `renames`) at
// the new name, keeping the extension of its old `sourceFile`; then does the same for the
// clips of its takes, at any depth. The clip's `name` is not changed. Pool ids match
// canonically, as validation matches a clip's `sourcePoolID` to its pool file.
void applyPoolRenames(QVXNestedClip& clip, const std::map<TextKey, std::string>& renames);

// The path in standard form: a leading "~" expanded to the home folder, empty and "."
// components removed, ".." resolved against the component before it, no trailing slash.
std::string standardizedPoolPath(const std::string& path);

// The order in which clashing pool files keep their names.
QVXSession::DuplicateOrderKey duplicateOrderKey(const QVXSession& session,
                                                std::int64_t poolFileIndex);
// Gives every audio pool file that shares its display name with another source a new
// name (base + "-" + n) and points the clips that play it at the new name.
void disambiguateDuplicatePoolNames(QVXSession& session);

}  // namespace mavrelund
