#pragma once

// Benchmarks that measure a step against its floor print, after the usual console output,
// each step's median time as a multiple of its floor's, with the goal beside it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund::bench {

struct Ratio {
    std::string label;
    // Benchmark names are matched by prefix, so arguments and repetitions still count.
    std::string step;
    std::string floor;
    double goalAtMost = 0;
};

class RatioReporter final : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the medians stand for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.benchmark_name();
            for (const Ratio& ratio : ratios_) {
                for (const std::string* prefix : {&ratio.step, &ratio.floor}) {
                    if (name.starts_with(*prefix))
                        times_[*prefix] = run.GetAdjustedRealTime();
                }
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            const double step = times_[ratio.step];
            const double floor = times_[ratio.floor];
            if (step > 0 && floor > 0)
                std::printf("%s: %.2f (goal: at most %g)\n", ratio.label.c_str(), step / floor,
                            ratio.goalAtMost);
        }
    }

  private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

// The body of a ratio benchmark's main().
inline int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace mavrelund::bench
