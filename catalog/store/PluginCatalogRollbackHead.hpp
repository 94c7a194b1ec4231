#pragma once

// The authenticated rollback head's file. So far only its staged write, which other stores
// also use for their own head files.

#include <filesystem>

#include "platform/Bytes.hpp"

namespace mavrelund {

struct PluginCatalogRollbackHead {
    // Replaces `file` with exactly `bytes`: the folder is created (0700) when missing and must
    // be a plain directory closed to group and others; the bytes go to a fresh exclusive stage
    // file (0600) beside the target, are flushed, renamed into place, and the folder is
    // flushed. `file` is either the old file or the complete new one. Throws
    // PluginCatalogFailure (cacheWriteFailed), or the platform's filesystem_error when the
    // folder cannot be created.
    static void write(const Bytes& bytes, const std::filesystem::path& file);
};

}  // namespace mavrelund
