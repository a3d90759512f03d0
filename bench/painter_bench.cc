// The fixed costs of the QPainter canvas apart from drawing: opening and closing the painter
// on the picture (which every outermost batch does) and clearing it.
#include <benchmark/benchmark.h>

#include "render/image_canvas.h"

namespace {

void OpenAndClosePainter(benchmark::State& state) {
    ImageCanvas canvas;
    canvas.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        canvas.BeginScene();
        canvas.EndScene();
    }
}

void SizeAndClear(benchmark::State& state) {
    ImageCanvas canvas;
    for (auto _ : state) {
        canvas.SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        canvas.Clear(0xFFFFFFFF);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

}  // namespace

BENCHMARK(OpenAndClosePainter)->Args({796, 402})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(SizeAndClear)->Args({796, 402})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
