#pragma once

#include <filesystem>

namespace mavrelund {

// The URL with "." components removed and each ".." taken back with the component before it,
// as text only: no symbolic link is resolved and the disk is not touched. A ".." above the
// root of an absolute path is dropped; trailing separators go (the root stays "/").
std::filesystem::path standardizedFileURL(const std::filesystem::path& url);

}  // namespace mavrelund
