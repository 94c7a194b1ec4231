#pragma once

// Seams of the catalogue's file primitives, exposed so that tests can drive what happens
// between their steps and on descriptors of any kind.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "platform/Bytes.hpp"

namespace mavrelund::PluginCatalogFileSafety::detail {

// readBoundedRegularFile, calling `afterRead` with the open descriptor between the read and
// the second examination of the file.
Bytes readBoundedRegularFile(const std::filesystem::path& file, std::int64_t maxBytes,
                             const std::function<void(int descriptor)>& afterRead);

// Writes all of `bytes`, looping over partial writes and repeating a write interrupted by a
// signal. False when a write returns zero or fails.
bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) noexcept;

}  // namespace mavrelund::PluginCatalogFileSafety::detail
