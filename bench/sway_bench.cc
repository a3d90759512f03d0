// SPDX-License-Identifier: GPL-3.0-or-later
// A frame of the tree in the wind, as the window shows it: the picture of the pass moved by the
// wind, then rasterised into the window's image at the screen's pixel ratio, both reused from
// frame to frame. Set beside ImagePass on the same scenes: a frame must cost less than a pass.
// This machine's speed drifts between benchmarks run one after the other; compare them with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=10, which interleaves
// their repetitions.
#include <benchmark/benchmark.h>

#include "render/qt/image_raster.h"
#include "render/sway_frame.h"
#include "scenes.h"

namespace {

void SwayFrame(benchmark::State& state, Scene (*make)(), double ratio) {
    const PassPicture still = WorkedOut(make());
    PassPicture frame;
    QImage image;
    RasterOptions options;
    options.scale = ratio;
    options.moving = true;  // as the window draws its frames
    DrawnRows drawn;
    options.drawnRows = &drawn;
    SwayFrame(still, 1, 0, frame);
    RasteriseInto(frame, options, image);
    // Frames at 60 a second of a three-second loop, as 普通 blows.
    int k = 0;
    for (auto _ : state) {
        SwayFrame(still, 1, (k++ % 180) / 180.0, frame);
        RasteriseInto(frame, options, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// The moving alone, without the rasteriser.
void SwayMoveOnly(benchmark::State& state, Scene (*make)()) {
    const PassPicture still = WorkedOut(make());
    PassPicture frame;
    SwayFrame(still, 1, 0, frame);
    int k = 0;
    for (auto _ : state) {
        SwayFrame(still, 1, (k++ % 180) / 180.0, frame);
        benchmark::DoNotOptimize(frame.elements.data());
    }
}

}  // namespace

#define SWAY_BENCHMARK(fn, name, ...) \
    BENCHMARK_CAPTURE(fn, name, __VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()

// SwayFrame/TwelveLevels1920x1080 beside ImagePass/TwelveLevels1920x1080.
SWAY_BENCHMARK(SwayFrame, TwelveLevels1920x1080, TwelveLevelsFullHdScene, 1.0);
SWAY_BENCHMARK(SwayFrame, TwelveLevels1920x1080x2, TwelveLevelsFullHdScene, 2.0);
SWAY_BENCHMARK(SwayFrame, PresetD800x600, PresetDScene, 1.0);
SWAY_BENCHMARK(SwayMoveOnly, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
