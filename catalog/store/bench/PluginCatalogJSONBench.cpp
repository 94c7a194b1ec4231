// The strict catalogue reader and the canonical writer against a generated document of about
// 20 MB shaped like plug-in registry rows (nested objects, integers and number texts, escapes,
// non-ASCII names), next to the platform's JSON reader and compact writer on the same bytes
// and tree. Goals: the strict read within 3x the platform read, the canonical write within
// 2x the platform write; the ratios are printed after the runs.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/store/PluginCatalogCanonicalJSON.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"
#include "platform/bench/BenchRatios.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

namespace {

using namespace mavrelund;

constexpr int rowCount = 15200;

const char* const vendors[] = {"Vëndor Äudio", "Sønik Labs", "Ñu Tools", "Plain Vendor",
                               "Ōto Systems"};
const char* const parameterNames[] = {"Gain", "Fréquence", "Q",   "Output \\\"Trim\\\"",
                                      "Mix",  "Drive",     "Äir", "Threshold"};

void appendRow(std::string& text, int row) {
    const std::string n = std::to_string(row);
    text += "{\"id\":\"com.vendor.plugin-" + n + "\",";
    text += "\"name\":\"Plug-in \\u00e9dition " + n + " \\\"Pro\\\"\\t(x64)\",";
    text += "\"vendor\":\"" + std::string(vendors[row % 5]) + "\",";
    text += "\"path\":\"C:\\\\Program Files\\\\Common Files\\\\VST3\\\\Plugin" + n + ".vst3\",";
    text += "\"revision\":" + std::to_string(row * 7 + 3) + ",";
    text += "\"digest\":\"" + std::string(64, "0123456789abcdef"[row % 16]) + "\",";
    text += "\"formats\":{\"aax\":{\"manufacturer\":" + std::to_string(1146311234 + row) +
            ",\"product\":" + std::to_string(1886745600 + row) +
            ",\"type\":" + std::to_string(row % 97) + "},\"vst3\":{\"uid\":\"ABCDEF01" + n +
            "\",\"bus\":[2,2]},\"au\":null},";
    text += "\"parameters\":[";
    for (int p = 0; p < 8; ++p) {
        if (p)
            text += ",";
        text += "{\"index\":" + std::to_string(p) + ",\"name\":\"" + parameterNames[p] +
                "\",\"min\":-24.5,\"max\":" + std::to_string(p + 1) +
                ".25,\"default\":0.0,\"law\":1e-3,\"steps\":" + std::to_string(p * 16) +
                ",\"automatable\":" + (p % 3 ? "true" : "false") + "}";
    }
    text += "],\"tags\":[\"eq\",\"dynamics\",\"m\\u00e9lange\",\"\\/slash\"]}";
}

const std::string& generatedDocument() {
    static const std::string text = [] {
        std::string document;
        document.reserve(24u << 20);
        document += "{\"schema\":\"mavrelund.plugin-registry-bench\",\"version\":3,\"rows\":[";
        for (int row = 0; row < rowCount; ++row) {
            if (row)
                document += ",\n";
            appendRow(document, row);
        }
        document += "]}";
        return document;
    }();
    return text;
}

PluginCatalogJSONLimits raisedLimits() {
    PluginCatalogJSONLimits limits;
    limits.totalBytes = 64 << 20;
    limits.arrayItems = 1'000'000;
    return limits;
}

const CatalogJSON& parsedDocument() {
    static const CatalogJSON value =
        PluginCatalogStrictJSON::parse(generatedDocument(), raisedLimits());
    return value;
}

void BM_StrictRead(benchmark::State& state) {
    const std::string& text = generatedDocument();
    const PluginCatalogJSONLimits limits = raisedLimits();
    for (auto _ : state) {
        CatalogJSON value = PluginCatalogStrictJSON::parse(text, limits);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_PlatformRead(benchmark::State& state) {
    const std::string& text = generatedDocument();
    for (auto _ : state) {
        JSONValue value = JSONReader::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CanonicalWrite(benchmark::State& state) {
    const CatalogJSON& value = parsedDocument();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = PluginCatalogCanonicalJSON::text(value);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_PlatformWrite(benchmark::State& state) {
    const CatalogJSON& value = parsedDocument();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = JSONWriter::write(value);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_StrictRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlatformRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CanonicalWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlatformWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return mavrelund::bench::runWithRatios(
        argc, argv,
        {{"strict read / platform read", "BM_StrictRead", "BM_PlatformRead", 3},
         {"canonical write / platform write", "BM_CanonicalWrite", "BM_PlatformWrite", 2}});
}
