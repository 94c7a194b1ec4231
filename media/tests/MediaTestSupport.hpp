#pragma once

// Helpers of the media tests: scratch folders (from the file layer's tests), the shared
// fixtures, and running sox/ffmpeg/ffprobe to make and read media at test time.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/tests/FileTestSupport.hpp"
#include "platform/tests/TestProcess.hpp"

namespace mavrelund::testing {

inline std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(MAVRELUND_FIXTURES_DIR) / relative;
}

inline bool hasProgram(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// Standard output of a program as text; none when it failed.
inline std::optional<std::string> programOutput(const std::vector<std::string>& args,
                                                const std::filesystem::path& scratch) {
    if (runProgram(args, scratch) != 0)
        return std::nullopt;
    return readFile(scratch);
}

}  // namespace mavrelund::testing
