#pragma once

#include "platform/text/TextKey.hpp"

#include <set>
#include <string>

namespace mavrelund {

struct QVXSession;
struct TrackDataOptions;

struct QVXNestedClip;
struct QVXPoolFile;

// What the pool pruning keeps: the session half is `QVXSession::prunePool` and
// `QVXSession::removeUnusedPoolItems`. Ids and names compare as texts (canonically
// equivalent texts are equal) but with letter case, since the clips hold them as the source
// wrote them.

// Adds the media that a clip tree plays (the clip, its material members and its take clips
// at any depth): a clip's `sourcePoolID` when it has one, even an empty one, else its
// `sourceFile` when it has one.
void collectMediaReferences(const QVXNestedClip& clip, std::set<TextKey>& poolIDs,
                            std::set<std::string>& sourceFiles);

// Whether some clip plays `file`: by pool id, by the normal form of its path, by its name
// (or last path component), or by that name with or without the file's own extension.
// The normal forms of paths stay byte strings: a path names a file as the file system
// stores it.
bool isReferenced(const QVXPoolFile& file, const std::set<TextKey>& poolIDs,
                  const std::set<std::string>& normalizedSourceFiles,
                  const std::set<TextKey>& sourceFiles);

// The pool after filtering: clip rules on the pool clips and, with unused pool items
// switched off, only the media some track still plays; with clips and media switched off,
// no pool at all. `trimPathMaps` also narrows the path maps to the kept files. Source
// read issues of pool clips that are gone are dropped. Never fails.
void prunePool(QVXSession& session, const TrackDataOptions& options, bool trimPathMaps = false);
// Keeps the pool files and MIDI sources that some track plays and drops every pool clip.
void removeUnusedPoolItems(QVXSession& session, bool trimPathMaps);

}  // namespace mavrelund
