#pragma once

// Helpers of the media tests: scratch folders (from the file layer's tests), the shared
// fixtures, and running sox/ffmpeg/ffprobe to make and read media at test time.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/tests/FileTestSupport.hpp"

extern char** environ;

namespace mavrelund::testing {

inline std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(MAVRELUND_FIXTURES_DIR) / relative;
}

inline bool hasProgram(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

// Runs a program (absolute path, no shell); standard output goes to `output` when given.
// Returns the exit status, or -1 when it could not run or ended by a signal.
inline int runProgram(const std::vector<std::string>& args,
                      const std::optional<std::filesystem::path>& output = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output ? output->c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Standard output of a program as text; none when it failed.
inline std::optional<std::string> programOutput(const std::vector<std::string>& args,
                                                const std::filesystem::path& scratch) {
    if (runProgram(args, scratch) != 0)
        return std::nullopt;
    return readFile(scratch);
}

}  // namespace mavrelund::testing
