// Split-mono merge speed against sox. Makes six mono 24-bit 48 kHz files of several minutes
// with sox in a private temporary folder, then alternately merges them into one 5.1 file with
// WAVMerger::merge (layout fiveOne) and with "sox -M", and prints both best times and their
// ratio (sox time / merge time). Fails when the merge is slower than sox. Runs under the CTest
// label "bench".

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media/WAVMerger.hpp"
#include "platform/PlatformDirectories.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int minutes = 4;
constexpr int rounds = 3;
constexpr double goal = 1.0;

bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

double seconds(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    if (::access("/usr/bin/sox", X_OK) != 0) {
        std::puts("sox is not installed; nothing measured");
        return 0;
    }
    const fs::path folder =
        mavrelund::PlatformDirectories::makePrivateTemporaryDirectory("mavrelund-merge-bench-");
    int result = 0;
    try {
        std::vector<fs::path> inputs;
        const char* names[] = {"L", "C", "R", "Ls", "Rs", "LFE"};
        for (int i = 0; i < 6; ++i) {
            const fs::path file = folder / (std::string(names[i]) + ".wav");
            if (!run({"/usr/bin/sox", "-n", "-r", "48000", "-b", "24", "-c", "1", file.string(),
                      "synth", std::to_string(minutes * 60), "whitenoise", "vol", "0.5"}))
                throw std::runtime_error("sox could not make the inputs");
            inputs.push_back(file);
        }
        double mergeBest = 1e30;
        double soxBest = 1e30;
        for (int round = 0; round < rounds; ++round) {
            const fs::path merged = folder / "merged.wav";
            const fs::path soxed = folder / "sox.wav";
            mergeBest = std::min(mergeBest, seconds([&] {
                                     mavrelund::WAVMerger::MergeRequest request;
                                     for (std::size_t i = 0; i < inputs.size(); ++i)
                                         request.inputs.emplace_back(static_cast<std::int64_t>(i),
                                                                     inputs[i]);
                                     request.destination = merged;
                                     request.layout = mavrelund::WAVMerger::ChannelLayout::fiveOne;
                                     mavrelund::WAVMerger::merge(request);
                                 }));
            std::vector<std::string> command = {"/usr/bin/sox", "-M"};
            for (const auto& input : inputs)
                command.push_back(input.string());
            command.push_back(soxed.string());
            soxBest = std::min(soxBest, seconds([&] {
                                   if (!run(command))
                                       throw std::runtime_error("sox -M failed");
                               }));
            fs::remove(merged);
            fs::remove(soxed);
        }
        const double ratio = soxBest / mergeBest;
        std::printf(
            "six mono 24-bit 48 kHz files of %d minutes into 5.1: merge %.3f s, sox -M %.3f s, "
            "ratio %.2f (goal >= %.1f)\n",
            minutes, mergeBest, soxBest, ratio, goal);
        result = ratio >= goal ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench failed: %s\n", failure.what());
        result = 2;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
