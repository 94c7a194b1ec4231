// Copy throughput of a processed media plan against cp. Makes a set of files of more than
// 1 GiB in a private temporary folder, then alternately copies them into a fresh folder
// through ProcessedMediaPlan's plan and execution and into another fresh folder with cp, and
// prints both throughputs and their ratio. Fails when the plan copies at less than 0.9 times
// the speed of cp. Runs under the CTest label "bench".

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "media/MediaProcessRunner.hpp"
#include "media/ProcessedMediaPlan.hpp"
#include "platform/PlatformDirectories.hpp"

namespace {

namespace fs = std::filesystem;
using mavrelund::ProcessedMediaPlan;

constexpr int fileCount = 8;
constexpr std::int64_t fileBytes = 136 * 1048576;  // 8 x 136 MiB = 1088 MiB
constexpr int rounds = 6;
constexpr double goal = 0.9;

// Bytes that no file system compresses or deduplicates: a 64-bit xorshift stream.
void makeFile(const fs::path& path, std::uint64_t seed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(1048576 / sizeof(std::uint64_t));
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::int64_t written = 0; written < fileBytes;
         written += static_cast<std::int64_t>(block.size() * sizeof(std::uint64_t))) {
        for (auto& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * sizeof(std::uint64_t)));
    }
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

double secondsOf(const std::function<void()>& body) {
    // Earlier writes are not charged to this run: they are flushed and the device settles.
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const fs::path root =
        mavrelund::PlatformDirectories::makePrivateTemporaryDirectory("mavrelund-copy-bench-");
    int status = 0;
    try {
        const fs::path sources = root / "sources";
        fs::create_directories(sources);
        std::vector<fs::path> files;
        for (int i = 0; i < fileCount; ++i) {
            files.push_back(sources / ("take" + std::to_string(i + 1) + ".wav"));
            makeFile(files.back(), static_cast<std::uint64_t>(i + 1));
        }
        const double mebibytes =
            static_cast<double>(fileCount) * static_cast<double>(fileBytes) / 1048576.0;
        std::printf("copying %d files, %.0f MiB in total, %d rounds each\n", fileCount, mebibytes,
                    rounds);

        std::vector<double> planRates;
        std::vector<double> cpRates;
        for (int round = 0; round < rounds; ++round) {
            const fs::path planFolder = root / ("plan-" + std::to_string(round));
            const fs::path cpFolder = root / ("cp-" + std::to_string(round));
            const auto viaPlan = [&] {
                std::vector<ProcessedMediaPlan::Request> requests;
                for (const auto& file : files) {
                    requests.push_back({mavrelund::QVXMediaIdentity{file.string()}, file.string(),
                                        file.filename().string(), false});
                }
                const ProcessedMediaPlan plan(requests, planFolder,
                                              ProcessedMediaPlan::NamingPolicy::sourceParentFolders,
                                              {});
                for (const auto& entry : plan.entries())
                    plan.execute(entry, std::nullopt, nullptr);
            };
            const auto viaCp = [&] {
                fs::create_directory(cpFolder);
                std::vector<std::string> arguments;
                for (const auto& file : files)
                    arguments.push_back(file.string());
                arguments.push_back(cpFolder.string() + "/");
                mavrelund::MediaProcessRunner::run("/usr/bin/cp", arguments, nullptr, {}, 65536,
                                                   3600);
            };
            // Alternate which goes first, so neither always finds the cache warmer.
            double planSeconds = 0;
            double cpSeconds = 0;
            if (round % 2 == 0) {
                planSeconds = secondsOf(viaPlan);
                fs::remove_all(planFolder);
                cpSeconds = secondsOf(viaCp);
                fs::remove_all(cpFolder);
            } else {
                cpSeconds = secondsOf(viaCp);
                fs::remove_all(cpFolder);
                planSeconds = secondsOf(viaPlan);
                fs::remove_all(planFolder);
            }
            planRates.push_back(mebibytes / planSeconds);
            cpRates.push_back(mebibytes / cpSeconds);
            std::printf("round %d: plan %.0f MiB/s, cp %.0f MiB/s\n", round + 1, planRates.back(),
                        cpRates.back());
        }
        const double planRate = median(planRates);
        const double cpRate = median(cpRates);
        const double ratio = planRate / cpRate;
        std::printf("median: plan %.0f MiB/s, cp %.0f MiB/s, ratio %.2f (goal %.2f): %s\n",
                    planRate, cpRate, ratio, goal, ratio >= goal ? "met" : "missed");
        status = ratio >= goal ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench failed: %s\n", failure.what());
        status = 2;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
