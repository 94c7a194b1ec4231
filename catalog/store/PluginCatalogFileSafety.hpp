#pragma once

// File primitives that keep catalogue files safe where other processes of the same user, a
// symbolic link or a crash can interfere: a bounded read of a regular file that notices the
// file changing underneath it, and a read-all loop for an open file. The staged write is
// PluginCatalogRollbackHead::write.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/Bytes.hpp"

namespace mavrelund::PluginCatalogFileSafety {

// The bytes of the regular file at `file`, at most `maxBytes` of them. Throws
// PluginCatalogFailure: cacheWriteFailed "open cache" when it cannot be opened (a symbolic
// link included); catalogTooLarge when it is no regular file or larger than `maxBytes`;
// cacheWriteFailed "short/changing cache" when fewer bytes arrive than its size, and "cache
// changed" when its identity or size changed while it was read. A FIFO in its place fails
// at once instead of waiting for a writer.
Bytes readBoundedRegularFile(const std::filesystem::path& file, std::int64_t maxBytes);

// Fills `buffer` from the descriptor's current position until it is full, the file ends or
// a read fails; a read interrupted by a signal is repeated. Answers the count read.
std::size_t readAll(int descriptor, std::span<std::uint8_t> buffer) noexcept;

}  // namespace mavrelund::PluginCatalogFileSafety
