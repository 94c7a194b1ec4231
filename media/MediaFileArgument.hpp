#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace mavrelund {

// A media file's path as a tool's argument: always absolute, so that a name beginning with
// "-" is never read as an option and a name like "concat:x" never as a protocol.
inline std::string mediaFileArgument(const std::filesystem::path& url) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(url, error);
    if (error || !absolute.is_absolute())
        return (std::filesystem::path("/") / url).string();
    return absolute.string();
}

}  // namespace mavrelund
