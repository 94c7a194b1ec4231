// A hit of the inspection source cache on a session whose pool names 2,000 media locations
// (1,000 pool files, each with a file in "Audio Files" and in "Video Files" beside the
// session, all made here), next to a plain stat of the same 2,000 paths. A hit reads no file
// content, so the goal is a hit within twice the plain stat loop; the ratio is printed after
// the runs.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/QVXSession.hpp"
#include "orchestration/sources/InspectionSourceCache.hpp"
#include "platform/bench/BenchRatios.hpp"

namespace {

namespace fs = std::filesystem;
using mavrelund::InspectionSourceCache;
using mavrelund::QVXPoolFile;
using mavrelund::QVXSession;

constexpr int poolFileCount = 1000;

// The session folder with its media, removed at exit.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "mavrelund-cache-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        root_ = pattern;
        source_ = root_ / "Show.ptx";
        touch(source_);
        fs::create_directory(root_ / "Audio Files");
        fs::create_directory(root_ / "Video Files");
        for (int i = 0; i < poolFileCount; ++i) {
            const std::string name = "take " + std::to_string(i) + ".wav";
            QVXPoolFile file;
            file.path = (root_ / "Audio Files" / name).string();
            session_.poolFiles.push_back(file);
            touch(root_ / "Audio Files" / name);
            touch(root_ / "Video Files" / name);
            paths_.push_back((root_ / "Audio Files" / name).string());
            paths_.push_back((root_ / "Video Files" / name).string());
        }
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path& source() const { return source_; }
    const QVXSession& session() const { return session_; }
    const std::vector<std::string>& paths() const { return paths_; }

  private:
    static void touch(const fs::path& path) {
        std::ofstream out(path, std::ios::binary);
        out << "x";
    }

    fs::path root_;
    fs::path source_;
    QVXSession session_;
    std::vector<std::string> paths_;
};

BenchFolder& folder() {
    static BenchFolder instance;
    return instance;
}

void BM_SessionCacheHit(benchmark::State& state) {
    BenchFolder& bench = folder();
    InspectionSourceCache cache;
    const InspectionSourceCache::SessionLoad load =
        [&](const InspectionSourceCache::MediaObserver&) { return bench.session(); };
    cache.session(bench.source(), nullptr, {}, load);
    if (InspectionSourceCache::mediaLocations(bench.session(), bench.source()).size() != 2000)
        state.SkipWithError("the session does not name 2,000 locations");
    int hits = 0;
    const InspectionSourceCache::Progress progress = [&](const std::string&) { ++hits; };
    for (auto _ : state) {
        QVXSession session = cache.session(bench.source(), nullptr, progress, load);
        benchmark::DoNotOptimize(session);
    }
    if (hits != static_cast<int>(state.iterations()))
        state.SkipWithError("a lookup was not a hit");
}

void BM_PlainStat(benchmark::State& state) {
    BenchFolder& bench = folder();
    for (auto _ : state) {
        struct stat status {};
        int found = 0;
        for (const std::string& path : bench.paths())
            found += ::stat(path.c_str(), &status) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SessionCacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainStat)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return mavrelund::bench::runWithRatios(
        argc, argv, {{"cache hit / plain stat", "BM_SessionCacheHit", "BM_PlainStat", 2}});
}
