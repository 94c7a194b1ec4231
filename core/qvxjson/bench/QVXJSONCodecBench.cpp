// The codec and the serialization entry against large generated sessions (tracks of 100
// clips, each clip with fades and a gain envelope, each track with volume and MIDI volume
// automation), next to a plain RapidJSON DOM parse and a plain RapidJSON write of the same
// document. Every step is measured at two sizes, the second twice the first, so that one run
// gives both the ratios to the floors and how each step scales. After the runs the bench
// prints each ratio with its goal, the scaling of each step, and the peak heap of the
// streaming read next to the heap the decoded session holds.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "core/qvxjson/tests/QVXLargeSession.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

// ---- Heap accounting for the memory figures ----------------------------------------------
//
// Every operator new of the program is counted while `counting` is set; the figures are taken
// outside the timed runs, so the timings pay one branch per allocation.

namespace {

bool counting = false;
std::int64_t liveBytes = 0;
std::int64_t peakBytes = 0;

void* allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (counting) {
        liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
        if (liveBytes > peakBytes)
            peakBytes = liveBytes;
    }
    return p;
}

void release(void* p) {
    if (p == nullptr)
        return;
    if (counting)
        liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace {

using namespace mavrelund;

constexpr int smallTrackCount = 500;
constexpr int largeTrackCount = 1000;
constexpr int clipsPerTrack = 100;

const QVXSession& generatedSession(int trackCount) {
    static std::map<int, std::unique_ptr<QVXSession>> sessions;
    std::unique_ptr<QVXSession>& slot = sessions[trackCount];
    if (!slot) {
        slot = std::make_unique<QVXSession>();
        QVXSession& result = *slot;
        result.sampleRate = 48000;
        result.tempoMap = {{0, 120, false}, {3840000, 90, true}};
        result.meterMap = {{0, 1, 4, 4}};
        result.tracks.reserve(static_cast<std::size_t>(trackCount));
        for (int t = 0; t < trackCount; ++t)
            result.tracks.push_back(QVXLargeSession::generatedTrack(t, clipsPerTrack));
    }
    return *slot;
}

// The document body as the codec writes it, compact.
const std::string& generatedText(int trackCount) {
    static std::map<int, std::string> texts;
    std::string& text = texts[trackCount];
    if (text.empty())
        text =
            JSONWriter::write(JSONValue(QVXJSONCodec::encodeSession(generatedSession(trackCount))));
    return text;
}

// The whole document as the serialization entry writes it, compact.
const Bytes& generatedDocument(int trackCount) {
    static std::map<int, Bytes> documents;
    Bytes& bytes = documents[trackCount];
    if (bytes.empty())
        bytes = QVXSerialization::encode(generatedSession(trackCount), std::nullopt, false);
    return bytes;
}

int trackCountOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void finish(benchmark::State& state, std::size_t tracks) {
    const int trackCount = trackCountOf(state);
    if (tracks != static_cast<std::size_t>(trackCount))
        state.SkipWithError("the generated session did not come through in full");
    const std::size_t size = generatedText(trackCount).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// Text in, session out: our reader builds the tree, the codec decodes it. Releasing the
// session afterwards is its owner's cost; it is timed apart and shown as a counter.
void BM_Decode(benchmark::State& state) {
    const std::string& text = generatedText(trackCountOf(state));
    std::size_t tracks = 0;
    double releaseSeconds = 0;
    for (auto _ : state) {
        auto session = std::make_unique<QVXSession>(
            QVXJSONCodec::decodeSession(*JSONReader::parse(text).getObject()));
        tracks = session->tracks.size();
        benchmark::DoNotOptimize(tracks);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        session.reset();
        releaseSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    finish(state, tracks);
    state.counters["release_ms"] = releaseSeconds * 1e3 / static_cast<double>(state.iterations());
}

// The two halves of the decode.
void BM_DecodeReaderOnly(benchmark::State& state) {
    const std::string& text = generatedText(trackCountOf(state));
    std::size_t tracks = 0;
    for (auto _ : state) {
        const JSONValue tree = JSONReader::parse(text);
        tracks = tree.find("tracks")->getArray()->size();
        benchmark::DoNotOptimize(tracks);
    }
    finish(state, tracks);
}

void BM_DecodeCodecOnly(benchmark::State& state) {
    const JSONValue tree = JSONReader::parse(generatedText(trackCountOf(state)));
    std::size_t tracks = 0;
    for (auto _ : state) {
        auto session = std::make_unique<QVXSession>(QVXJSONCodec::decodeSession(*tree.getObject()));
        tracks = session->tracks.size();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    finish(state, tracks);
}

// Session in, text out: the codec builds the tree, our writer writes it with sorted keys.
void BM_Encode(benchmark::State& state) {
    const int trackCount = trackCountOf(state);
    const QVXSession& session = generatedSession(trackCount);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(JSONValue(QVXJSONCodec::encodeSession(session)));
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state,
           size == generatedText(trackCount).size() ? static_cast<std::size_t>(trackCount) : 0);
}

void BM_EncodeCodecOnly(benchmark::State& state) {
    const int trackCount = trackCountOf(state);
    const QVXSession& session = generatedSession(trackCount);
    std::size_t keys = 0;
    for (auto _ : state) {
        const JSONObject object = QVXJSONCodec::encodeSession(session);
        keys = object.size();
        benchmark::DoNotOptimize(keys);
    }
    finish(state, static_cast<std::size_t>(trackCount));
}

void BM_EncodeWriterOnly(benchmark::State& state) {
    const int trackCount = trackCountOf(state);
    const JSONValue tree(QVXJSONCodec::encodeSession(generatedSession(trackCount)));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(tree);
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state,
           size == generatedText(trackCount).size() ? static_cast<std::size_t>(trackCount) : 0);
}

// The floors: RapidJSON's own DOM parse of the same text, and its writer over that DOM.
void BM_RapidJSONParse(benchmark::State& state) {
    const std::string& text = generatedText(trackCountOf(state));
    std::size_t tracks = 0;
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        tracks = document["tracks"].Size();
        benchmark::DoNotOptimize(tracks);
    }
    finish(state, tracks);
}

void BM_RapidJSONWrite(benchmark::State& state) {
    const std::string& text = generatedText(trackCountOf(state));
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    std::size_t size = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        size = buffer.GetSize();
        benchmark::DoNotOptimize(size);
    }
    finish(state, size > 0 ? static_cast<std::size_t>(trackCountOf(state)) : 0);
}

// The whole serialization entry for scale: checks, version choice, container and the
// fixed-point pass (write, read back, write again) for encoding; container, wire shape,
// decode and validation for decoding.
void BM_SerializationEncode(benchmark::State& state) {
    const int trackCount = trackCountOf(state);
    const QVXSession& session = generatedSession(trackCount);
    const Bytes& expected = generatedDocument(trackCount);
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes bytes = QVXSerialization::encode(session, std::nullopt, false);
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state, size == expected.size() ? static_cast<std::size_t>(trackCount) : 0);
}

void BM_SerializationDecode(benchmark::State& state) {
    const Bytes& bytes = generatedDocument(trackCountOf(state));
    std::size_t tracks = 0;
    for (auto _ : state) {
        auto decoded = std::make_unique<QVXSerialization::Decoded>(QVXSerialization::decode(bytes));
        tracks = decoded->session.tracks.size();
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    finish(state, tracks);
}

// The same bytes through the streaming reader, which parses one list element at a time
// instead of the whole tree.
void BM_SerializationDecodeDocumentBytes(benchmark::State& state) {
    const Bytes& bytes = generatedDocument(trackCountOf(state));
    std::size_t tracks = 0;
    for (auto _ : state) {
        auto decoded = std::make_unique<QVXSerialization::Decoded>(
            QVXSerialization::decodeDocumentBytes(bytes));
        tracks = decoded->session.tracks.size();
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    finish(state, tracks);
}

#define MAVRELUND_QVX_BENCH(name) \
    BENCHMARK(name)->Arg(smallTrackCount)->Arg(largeTrackCount)->Unit(benchmark::kMillisecond)

MAVRELUND_QVX_BENCH(BM_Decode);
MAVRELUND_QVX_BENCH(BM_DecodeReaderOnly);
MAVRELUND_QVX_BENCH(BM_DecodeCodecOnly);
MAVRELUND_QVX_BENCH(BM_RapidJSONParse);
MAVRELUND_QVX_BENCH(BM_Encode);
MAVRELUND_QVX_BENCH(BM_EncodeCodecOnly);
MAVRELUND_QVX_BENCH(BM_EncodeWriterOnly);
MAVRELUND_QVX_BENCH(BM_RapidJSONWrite);
MAVRELUND_QVX_BENCH(BM_SerializationEncode);
MAVRELUND_QVX_BENCH(BM_SerializationDecode);
MAVRELUND_QVX_BENCH(BM_SerializationDecodeDocumentBytes);

// One step measured against its floor, with the most the ratio may be.
struct Goal {
    const char* label;
    const char* measured;
    const char* floor;
    double most;
};

constexpr Goal goals[] = {
    {"reader + codec decode / RapidJSON parse", "BM_Decode", "BM_RapidJSONParse", 4},
    {"codec encode + writer / RapidJSON write", "BM_Encode", "BM_RapidJSONWrite", 3},
    {"QVXSerialization::decode / RapidJSON parse", "BM_SerializationDecode", "BM_RapidJSONParse",
     5},
    {"QVXSerialization::decodeDocumentBytes / RapidJSON parse",
     "BM_SerializationDecodeDocumentBytes", "BM_RapidJSONParse", 5},
    {"QVXSerialization::encode / RapidJSON write", "BM_SerializationEncode", "BM_RapidJSONWrite",
     12},
};

// The console output, then each step as a multiple of its RapidJSON floor at each size, and
// the time at the large size as a multiple of the time at the small one.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the medians stand for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.error_occurred)
                continue;
            times_[run.run_name.function_name][std::atoi(run.run_name.args.c_str())] =
                run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (int tracks : {smallTrackCount, largeTrackCount}) {
            std::printf("\nRatios to the floors, %d tracks of %d clips:\n", tracks, clipsPerTrack);
            for (const Goal& goal : goals)
                ratio(goal, tracks);
        }
        std::printf("\nScaling, time at %d tracks / time at %d tracks (goal: at most 2):\n",
                    largeTrackCount, smallTrackCount);
        for (const auto& [name, bySize] : times_) {
            const auto small = bySize.find(smallTrackCount);
            const auto large = bySize.find(largeTrackCount);
            if (small != bySize.end() && large != bySize.end() && small->second > 0) {
                const double scale = large->second / small->second;
                std::printf("  %-40s %.2f%s\n", name.c_str(), scale, scale <= 2 ? "" : "  (over)");
            }
        }
    }

  private:
    void ratio(const Goal& goal, int tracks) {
        const double measured = time(goal.measured, tracks);
        const double floor = time(goal.floor, tracks);
        if (measured > 0 && floor > 0) {
            const double value = measured / floor;
            std::printf("  %-58s %6.2f (goal: at most %g)%s\n", goal.label, value, goal.most,
                        value <= goal.most ? "" : "  (over)");
        }
    }

    double time(const std::string& name, int tracks) const {
        const auto byName = times_.find(name);
        if (byName == times_.end())
            return 0;
        const auto bySize = byName->second.find(tracks);
        return bySize != byName->second.end() ? bySize->second : 0;
    }

    std::map<std::string, std::map<int, double>> times_;
};

// The peak heap while `run` works, and the heap it leaves held, both above what was held
// before it started.
struct HeapFigures {
    double peakMB = 0;
    double heldMB = 0;
};

template <class Run>
HeapFigures measureHeap(Run run) {
    liveBytes = 0;
    peakBytes = 0;
    counting = true;
    auto result = run();
    const HeapFigures figures{static_cast<double>(peakBytes) / 1e6,
                              static_cast<double>(liveBytes) / 1e6};
    result.reset();
    counting = false;
    return figures;
}

// The streaming read's peak heap against the heap of the decoded session it returns, at the
// large size; the whole-tree read is shown beside it. The document's own bytes are made before
// the counting starts, as a mapped file would be.
void reportMemory() {
    const Bytes& bytes = generatedDocument(largeTrackCount);
    const HeapFigures streaming = measureHeap([&] {
        return std::make_unique<QVXSerialization::Decoded>(
            QVXSerialization::decodeDocumentBytes(bytes));
    });
    const HeapFigures whole = measureHeap([&] {
        return std::make_unique<QVXSerialization::Decoded>(QVXSerialization::decode(bytes));
    });
    std::printf("\nHeap, %d tracks of %d clips (document %.1f MB):\n", largeTrackCount,
                clipsPerTrack, static_cast<double>(bytes.size()) / 1e6);
    std::printf("  decoded session held                                   %8.1f MB\n",
                streaming.heldMB);
    std::printf("  decodeDocumentBytes peak                               %8.1f MB\n",
                streaming.peakMB);
    std::printf("  decode (whole tree) peak                               %8.1f MB\n",
                whole.peakMB);
    const double ratio = streaming.heldMB > 0 ? streaming.peakMB / streaming.heldMB : 0;
    std::printf(
        "  decodeDocumentBytes peak / session held                %8.2f (goal: at most "
        "1.5)%s\n",
        ratio, ratio <= 1.5 ? "" : "  (over)");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reportMemory();
    benchmark::Shutdown();
    return 0;
}
