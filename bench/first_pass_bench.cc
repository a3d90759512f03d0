// SPDX-License-Identifier: GPL-3.0-or-later
// The first pass in a new process beside a warm one: sylvanor_first_pass (first_pass.cc) is
// started afresh for every measurement, and the time is its first pass's. A cold start is cheap
// when that stays within twice the warm pass (the counter first_over_warm; cpu_first_over_warm
// compares the processor time of every thread, which a busy machine's waits for a core leave
// out).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void FirstPass(benchmark::State& state, const char* scene) {
    const std::string command = std::string(SYLVANOR_FIRST_PASS) + " " + scene;
    double firsts = 0, warms = 0, firstCpus = 0, warmCpus = 0;
    for (auto _ : state) {
        FILE* run = popen(command.c_str(), "r");
        double first = 0, warm = 0, firstCpu = 0, warmCpu = 0;
        const bool read =
            run && std::fscanf(run, "%lf %lf %lf %lf", &first, &warm, &firstCpu, &warmCpu) == 4;
        if (run) pclose(run);
        if (!read) {
            state.SkipWithError("sylvanor_first_pass did not say its times");
            return;
        }
        state.SetIterationTime(first / 1e6);
        firsts += first;
        warms += warm;
        firstCpus += firstCpu;
        warmCpus += warmCpu;
    }
    state.counters["warm_ms"] = benchmark::Counter(warms / 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first_over_warm"] = firsts / warms;
    state.counters["cpu_first_over_warm"] = firstCpus / warmCpus;
}

}  // namespace

BENCHMARK_CAPTURE(FirstPass, Default800x600, "default")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstPass, PresetD800x600, "presetD")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstPass, TwelveLevels1920x1080, "twelve")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
