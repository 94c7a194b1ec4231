#pragma once

#include <filesystem>

namespace mavrelund::PlatformAtomicReplace::detail {

// The exclusive copy that stands in for an exclusive rename where the file system has
// none. Exposed so that tests can run it on any file system. The source stays in place.
// True when the copy now stands at `destination`; false when the destination was occupied.
// Throws PlatformAtomicReplace::Failure; a partial copy is removed only when it is certainly
// the file this call created.
bool publishByExclusiveCopy(const std::filesystem::path& source,
                            const std::filesystem::path& destination);

}  // namespace mavrelund::PlatformAtomicReplace::detail
