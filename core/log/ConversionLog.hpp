#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/Uuid.hpp"

namespace mavrelund {

// The one diagnostic log of the program. Any code may add a line at any time. While a scope is
// open, lines go to that scope's file, which the scope empties first and caps at a byte budget;
// with no scope open they go to standard error. A line is exactly the text given plus a line
// feed: no time stamp, level or prefix. No operation reports a failure.
//
// All operations share one process-wide state under one lock, so lines of concurrent callers
// never interleave. The state is never destroyed: lines logged from static destructors or exit
// handlers still arrive.
namespace ConversionLog {

// The handle of one open scope; keep it to end the scope.
struct Scope {
    Uuid id;

    bool operator==(const Scope&) const = default;
};

// The default budget of a scope, marker included.
inline constexpr std::int64_t defaultMaxBytes = 4194304;

// The default log file: PlatformDirectories::stateHome()/Mavrelund/last-conversion.log.
// Throws PlatformDirectoriesError when the home folder cannot be determined.
std::filesystem::path logFileURL();

// Opens a scope whose lines go to `url` (emptied first, parent folders created) until the
// file holds `maxBytes` bytes, the truncation marker included. The state current before
// (an outer scope's open file and its remaining budget, or standard error) comes back when
// this scope ends. When the file cannot be opened, the scope's lines are dropped.
Scope beginScope(const std::filesystem::path& url, std::int64_t maxBytes);

// Ends `scope` when it is the innermost open scope; otherwise (an outer scope, or one already
// ended) does nothing.
void endScope(const Scope& scope) noexcept;

// Adds `message` and a line feed to the current scope's file, or to standard error when no
// scope is open.
void log(std::string_view message) noexcept;

}  // namespace ConversionLog
}  // namespace mavrelund
