// The codec against a large generated session (1,000 tracks of 100 clips, each clip with
// fades and a gain envelope, each track with volume and MIDI volume automation), next to a
// plain RapidJSON DOM parse and a plain RapidJSON write of the same document. The goals are
// a decode (text to session) within four times the plain parse and an encode (session to
// text) within four times the plain write; the ratios are printed after the runs.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "core/qvxjson/tests/QVXLargeSession.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

namespace {

using namespace mavrelund;

constexpr int trackCount = 1000;
constexpr int clipsPerTrack = 100;

const QVXSession& generatedSession() {
    static const QVXSession session = [] {
        QVXSession result;
        result.sampleRate = 48000;
        result.tempoMap = {{0, 120, false}, {3840000, 90, true}};
        result.meterMap = {{0, 1, 4, 4}};
        result.tracks.reserve(trackCount);
        for (int t = 0; t < trackCount; ++t)
            result.tracks.push_back(QVXLargeSession::generatedTrack(t, clipsPerTrack));
        return result;
    }();
    return session;
}

// The document body as the codec writes it, compact.
const std::string& generatedText() {
    static const std::string text =
        JSONWriter::write(JSONValue(QVXJSONCodec::encodeSession(generatedSession())));
    return text;
}

void finish(benchmark::State& state, std::size_t tracks) {
    if (tracks != std::size_t{trackCount})
        state.SkipWithError("the generated session did not come through in full");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * generatedText().size()));
    state.counters["MB"] = static_cast<double>(generatedText().size()) / 1e6;
}

// Text in, session out: our reader builds the tree, the codec decodes it. Releasing the
// session afterwards is its owner's cost; it is timed apart and shown as a counter.
void BM_Decode(benchmark::State& state) {
    const std::string& text = generatedText();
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
    const std::string& text = generatedText();
    std::size_t tracks = 0;
    for (auto _ : state) {
        const JSONValue tree = JSONReader::parse(text);
        tracks = tree.find("tracks")->getArray()->size();
        benchmark::DoNotOptimize(tracks);
    }
    finish(state, tracks);
}

void BM_DecodeCodecOnly(benchmark::State& state) {
    const JSONValue tree = JSONReader::parse(generatedText());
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
    const QVXSession& session = generatedSession();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(JSONValue(QVXJSONCodec::encodeSession(session)));
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state, size == generatedText().size() ? trackCount : 0);
}

void BM_EncodeCodecOnly(benchmark::State& state) {
    const QVXSession& session = generatedSession();
    std::size_t keys = 0;
    for (auto _ : state) {
        const JSONObject object = QVXJSONCodec::encodeSession(session);
        keys = object.size();
        benchmark::DoNotOptimize(keys);
    }
    finish(state, trackCount);
}

void BM_EncodeWriterOnly(benchmark::State& state) {
    const JSONValue tree(QVXJSONCodec::encodeSession(generatedSession()));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = JSONWriter::write(tree);
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state, size == generatedText().size() ? trackCount : 0);
}

// The floors: RapidJSON's own DOM parse of the same text, and its writer over that DOM.
void BM_RapidJSONParse(benchmark::State& state) {
    const std::string& text = generatedText();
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
    const std::string& text = generatedText();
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
    finish(state, size > 0 ? trackCount : 0);
}

// The whole serialization entry for scale: checks, version choice, container and the
// fixed-point pass (write, read back, write again) for encoding; container, decode and
// validation for decoding.
void BM_SerializationEncode(benchmark::State& state) {
    const QVXSession& session = generatedSession();
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes bytes = QVXSerialization::encode(session, std::nullopt, false);
        size = bytes.size();
        benchmark::DoNotOptimize(size);
    }
    finish(state, size > 0 ? trackCount : 0);
}

void BM_SerializationDecode(benchmark::State& state) {
    const Bytes bytes = QVXSerialization::encode(generatedSession(), std::nullopt, false);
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
    const Bytes bytes = QVXSerialization::encode(generatedSession(), std::nullopt, false);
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

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCodecOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJSONParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCodecOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeWriterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJSONWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializationDecodeDocumentBytes)->Unit(benchmark::kMillisecond);

// The console output, then decode and encode as multiples of their RapidJSON floors.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the medians stand for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("decode / RapidJSON parse", "BM_Decode", "BM_RapidJSONParse");
        ratio("encode / RapidJSON write", "BM_Encode", "BM_RapidJSONWrite");
    }

  private:
    void ratio(const char* label, const std::string& measured, const std::string& floor) {
        const auto a = times_.find(measured);
        const auto b = times_.find(floor);
        if (a != times_.end() && b != times_.end() && b->second > 0)
            std::printf("%s: %.2f (goal: at most 4)\n", label, a->second / b->second);
    }

    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
