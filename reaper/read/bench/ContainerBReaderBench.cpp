// The reader against a large generated project (2,000 tracks, 200,000 items with fades and
// envelopes), next to a plain pass that only cuts the same bytes into lines. The goal is a full
// read within ten times the plain split; the ratio is printed after the runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bench/BenchRatios.hpp"
#include "reaper/read/ContainerBReader.hpp"

namespace {

constexpr int trackCount = 2000;
constexpr int itemsPerTrack = 100;

std::string guid(int a, int b) {
    char text[48];
    std::snprintf(text, sizeof text, "{%08X-1B4D-4E5F-8A6B-%012X}", a, b);
    return text;
}

void appendItem(std::string& text, int track, int item) {
    const double position = item * 2.5;
    const std::string name = "Take " + std::to_string(track) + "-" + std::to_string(item);
    text += "    <ITEM\n";
    text += "      POSITION " + std::to_string(position) + "\n";
    text += "      LENGTH 2.25\n";
    text += "      FADEIN 1 0.01 0 1 0 0 0\n      FADEOUT 1 0.0125 0 1 0 0 0\n";
    text += "      IGUID " + guid(track, item) + "\n";
    text += "      NAME \"" + name + ".wav\"\n";
    text += "      VOLPAN 1 0 1 -1\n      SOFFS 0.5\n      PLAYRATE 1 1 0 -1 0 0.0025\n";
    text += "      GUID " + guid(item, track) + "\n";
    text += "      <VOLENV\n        ACT 1 -1\n";
    text += "        PT 0 1 0\n        PT 1 0.5 0\n        PT 2 1 0\n      >\n";
    text += "      <SOURCE WAVE\n        FILE \"Audio/" + name + ".wav\"\n      >\n";
    text += "    >\n";
}

void appendTrack(std::string& text, int track) {
    text += "  <TRACK " + guid(track, 0) + "\n";
    text += "    NAME \"Track " + std::to_string(track) + "\"\n";
    text += "    PEAKCOL 16576\n    BEAT -1\n    AUTOMODE 0\n    VOLPAN 0.8 0.1 -1 -1 1\n";
    text += "    MUTESOLO 0 0 0\n    IPHASE 0\n    ISBUS 0 0\n    NCHAN 2\n";
    text += "    <VOLENV2\n      ACT 1 -1\n";
    for (int point = 0; point < 10; ++point)
        text += "      PT " + std::to_string(point * 30) + " 0.9 0\n";
    text += "    >\n";
    text += "    <FXCHAIN\n      SHOW 0\n      LASTSEL 0\n      DOCKED 0\n      BYPASS 0 0 0\n";
    text +=
        "      <VST \"VST: ReaEQ (Cockos)\" reaeq.dll 0 \"\" "
        "1919247729<5653547265657172656165710000> \"\"\n";
    text += "        cWVlcu9e7f4CAAAAAQAAAAAAAAACAAAAAAAAAAIAAAABAAAAAAAAAAIAAAAAAAAA\n";
    text += "        776t3g3wrd4AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n";
    text += "        AAAQAAAA\n      >\n";
    text += "      FLOATPOS 0 0 0 0\n      FXID " + guid(track, 1) + "\n      WAK 0 0\n";
    text += "    >\n";
    for (int item = 0; item < itemsPerTrack; ++item)
        appendItem(text, track, item);
    text += "  >\n";
}

const std::string& generatedProject() {
    static const std::string text = [] {
        std::string project;
        project.reserve(80u << 20);
        project += "<REAPER_PROJECT 0.1 \"7.18/linux-x86_64\" 1721519072\n";
        project += "  SAMPLERATE 48000 0 0\n  TEMPO 120 4 4\n  TIMEMODE 5 5 -1 30 0 0 -1\n";
        project += "  <TEMPOENVEX\n    PT 0 120 1\n    PT 60 90 1\n  >\n";
        for (int track = 0; track < trackCount; ++track)
            appendTrack(project, track);
        project += ">\n";
        return project;
    }();
    return text;
}

// Text in, project out: the UTF-8 check, the read and the validation. Releasing the project
// afterwards is its owner's cost, not the read's; it is timed apart and shown as a counter.
void BM_FullRead(benchmark::State& state) {
    const std::string& text = generatedProject();
    std::size_t items = 0;
    double releaseSeconds = 0;
    for (auto _ : state) {
        auto project =
            std::make_unique<mavrelund::RPPProject>(mavrelund::ContainerBReader::parse(text));
        items = 0;
        for (const auto& track : project->tracks)
            items += track.items.size();
        benchmark::DoNotOptimize(items);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        project.reset();
        releaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    if (items != std::size_t{trackCount} * itemsPerTrack)
        state.SkipWithError("the generated project did not read in full");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["items"] = static_cast<double>(items);
    state.counters["release_ms"] = releaseSeconds * 1e3 / static_cast<double>(state.iterations());
}

// Only the cut into lines: one scan for line feeds, one view per line.
void BM_PlainLineSplit(benchmark::State& state) {
    const std::string_view text = generatedProject();
    for (auto _ : state) {
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainLineSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return mavrelund::bench::runWithRatios(
        argc, argv, {{"full read / plain line split", "BM_FullRead", "BM_PlainLineSplit", 10}});
}
