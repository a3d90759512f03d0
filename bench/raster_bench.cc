// Rasterising a worked-out pass: the plain replay (one painter, one thread) that every faster
// way is measured against.
#include <benchmark/benchmark.h>

#include "render/pass_picture.h"
#include "render/rasterise.h"
#include "scenes.h"
#include "tree/random.h"

namespace {

PassPicture WorkedOut(const Scene& scene) {
    PictureRecorder recorder;
    SetRandomState(scene.seed);
    Sylvanor1(scene.params, scene.settings, recorder, scene.window);
    return recorder.TakePicture();
}

void PlainQPainterReplay(benchmark::State& state, Scene (*make)()) {
    const PassPicture picture = WorkedOut(make());
    for (auto _ : state) {
        const QImage image = Rasterise(picture);
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

BENCHMARK_CAPTURE(PlainQPainterReplay, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PlainQPainterReplay, PresetD800x600, PresetDScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
