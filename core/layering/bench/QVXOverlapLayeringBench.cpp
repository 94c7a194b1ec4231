// The overlap layering of one track of 10,000 overlapping clips, for every target and switch
// setting. Afterwards the same at 40,000 clips: four times the clips must cost about four
// times the time, where a pass that compared every clip with every other would cost sixteen.
// The ratios are printed, and the run fails when one of them reaches twelve. (Smaller tracks
// are no fair base: their clips stay in the processor's caches.)

#include <benchmark/benchmark.h>

#include "core/layering/QVXOverlapLayering.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"

#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace mavrelund;

struct Setting {
    const char* name;
    DAWFormat source;
    DAWFormat target;
    bool trim;
    bool extra;
};

constexpr DAWFormat ptx = DAWFormat::ptx, rpp = DAWFormat::rpp, cpr = DAWFormat::cpr;
constexpr Setting settings[] = {
    {"rpp->ptx trim", rpp, ptx, true, false},     {"rpp->ptx extra", rpp, ptx, false, true},
    {"rpp->ptx neither", rpp, ptx, false, false}, {"rpp->cpr extra", rpp, cpr, false, true},
    {"rpp->cpr neither", rpp, cpr, false, false}, {"ptx->rpp", ptx, rpp, false, false},
    {"cpr->ptx extra", cpr, ptx, false, true},    {"ptx->ptx", ptx, ptx, false, false},
};

// A dialogue edit: clips overlapping their neighbours, every fourth one with a short clip
// stacked on it, every ninth one muted, some replacing and some mixing.
QVXSession sessionOf(const Setting& setting, int clipCount) {
    QVXTrack track;
    track.id = "track";
    track.name = "Dialog";
    for (int i = 0; i < clipCount; ++i) {
        QVXNestedClip clip;
        clip.name = "clip " + std::to_string(i);
        clip.sourceEventID = "event " + std::to_string(i);
        clip.start = static_cast<std::int64_t>(i) * 48000;
        clip.end = clip.start + 60000 + (i % 3) * 4000;
        clip.overlapMode =
            i % 4 == 1 ? QVXAudioOverlapMode::alwaysMix : QVXAudioOverlapMode::laterReplace;
        clip.muted = i % 9 == 4;
        track.clips.push_back(clip);
        if (i % 4 == 0) {
            QVXNestedClip stacked = clip;
            stacked.name = "stacked " + std::to_string(i);
            stacked.sourceEventID = "stacked " + std::to_string(i);
            stacked.start += 10000;
            stacked.end = stacked.start + 20000;
            track.clips.push_back(stacked);
        }
    }
    QVXSession session;
    session.sourceFormat = std::string(toRaw(setting.source));
    session.tracks.push_back(std::move(track));
    return session;
}

double secondsFor(const Setting& setting, int clipCount) {
    const QVXSession original = sessionOf(setting, clipCount);
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        QVXSession session = original;
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            resolveOverlapLayers(session, setting.target, setting.trim, setting.extra));
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        best = std::min(best, spent.count());
    }
    return best;
}

void BM_OverlapLayering(benchmark::State& state) {
    const Setting& setting = settings[state.range(0)];
    const QVXSession original = sessionOf(setting, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        QVXSession session = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            resolveOverlapLayers(session, setting.target, setting.trim, setting.extra));
    }
    state.SetLabel(setting.name);
}

void layeringArguments(benchmark::internal::Benchmark* bench) {
    for (long s = 0; s < static_cast<long>(std::size(settings)); ++s)
        bench->Args({s, 10000});
}
BENCHMARK(BM_OverlapLayering)->Apply(layeringArguments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the heap: the clip lists of a large track are tens of megabytes, and
    // handing them back to the system after every run would time page clearing, not layering.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool quadratic = false;
    std::printf("\nclips: 10,000 -> 40,000 (best of 7)\n");
    for (const Setting& setting : settings) {
        const double small = secondsFor(setting, 10000);
        const double large = secondsFor(setting, 40000);
        const double ratio = large / std::max(small, 1e-6);
        std::printf("%-18s %8.2f ms %8.2f ms  x%.1f\n", setting.name, small * 1e3, large * 1e3,
                    ratio);
        quadratic = quadratic || ratio >= 12.0;
    }
    return quadratic ? EXIT_FAILURE : EXIT_SUCCESS;
}
