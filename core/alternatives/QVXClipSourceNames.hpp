#pragma once

#include "platform/text/TextKey.hpp"

#include <map>
#include <optional>
#include <string>

namespace mavrelund {

struct QVXNestedClip;
struct QVXSession;

// Pool file names by pool file id.
using QVXPoolNames = std::map<TextKey, std::string>;

// Every pool file with an id and a non-empty name; a later file with the same id wins.
QVXPoolNames poolNames(const QVXSession& session);

// The name of the file a clip plays: its pool file's name, else its source file without the
// extension of its last path component; none without either.
std::optional<std::string> sourceDisplayName(const QVXNestedClip& clip, const QVXPoolNames& pool);

// The clip's name followed by " (" + file name + ")", or none when the clip has no name, the
// file name is unknown, equals the name or already closes it in parentheses.
std::optional<std::string> decoratedClipName(const QVXNestedClip& clip, const QVXPoolNames& pool);

// Cubase and Nuendo sessions only: takes and clips on lanes get the name of the file they play
// appended, so that they can be told apart in the target. Changes clip names only.
void decorateClipNamesWithSources(QVXSession& session);

}  // namespace mavrelund
