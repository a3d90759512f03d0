// Whole drawing passes on the fixed scenes, on the three kinds of canvas: the QPainter image
// the window shows, the SVG writer, and a canvas that draws nothing, which leaves the cost of
// the engine itself (geometry, random draws, path building).
#include <benchmark/benchmark.h>

#include "render/image_canvas.h"
#include "render/svg_canvas.h"
#include "scenes.h"
#include "tree/random.h"

namespace {

/// Takes every operation and draws nothing; counts what a pass asks of a canvas.
class NullCanvas : public Canvas {
public:
    void SetSize(int, int) override {}
    void Clear(uint32_t) override {}
    bool BeginScene() override {
        if (depth++ == 0) ++outermostScenes;
        return true;
    }
    void EndScene() override { --depth; }
    void DrawPath(const Path& path, float) override {
        ++paths;
        benchmark::DoNotOptimize(path.elements.data());
    }
    void FillEllipse(const RectF&, float) override { ++ellipses; }
    void DrawEllipse(const RectF&, float) override { ++ellipses; }

    int depth = 0;
    int64_t outermostScenes = 0;
    int64_t paths = 0;
    int64_t ellipses = 0;
};

void Pass(const Scene& scene, Canvas& canvas) {
    SetRandomState(scene.seed);
    Sylvanor1(scene.params, scene.settings, canvas, scene.window);
}

void ImagePass(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    ImageCanvas canvas;
    for (auto _ : state) {
        Pass(scene, canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

/// The same pass with one batch held open around it, so the painter opens once per pass
/// instead of once per outermost batch: the difference to ImagePass is what the opening and
/// closing costs.
void ImagePassOnePainter(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    ImageCanvas canvas;
    for (auto _ : state) {
        canvas.BeginScene();
        Pass(scene, canvas);
        canvas.EndScene();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

void SvgPass(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    for (auto _ : state) {
        SvgCanvas canvas;
        Pass(scene, canvas);
        const std::string document = canvas.Document();
        benchmark::DoNotOptimize(document.data());
    }
}

void EngineOnly(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    NullCanvas canvas;
    for (auto _ : state) Pass(scene, canvas);
    const double passes = static_cast<double>(state.iterations());
    state.counters["strokes"] = canvas.paths / passes;
    state.counters["ellipses"] = canvas.ellipses / passes;
    state.counters["painter_opens"] = canvas.outermostScenes / passes;
}

}  // namespace

BENCHMARK_CAPTURE(ImagePass, Default800x600, DefaultScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImagePass, PresetD800x600, PresetDScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImagePass, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImagePass, ThreeBranches1920x1080, ThreeBranchesFullHdScene)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ImagePassOnePainter, PresetD800x600, PresetDScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImagePassOnePainter, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(SvgPass, Default800x600, DefaultScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SvgPass, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(EngineOnly, Default800x600, DefaultScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineOnly, PresetD800x600, PresetDScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineOnly, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineOnly, ThreeBranches1920x1080, ThreeBranchesFullHdScene)
    ->Unit(benchmark::kMillisecond);

namespace {
/// As a window draws: every pass continues the generator, so no two passes share their random
/// angles, and only the angles a tree repeats on its own are found in the tables.
void EngineOnlyFreshSeeds(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    NullCanvas canvas;
    SetRandomState(scene.seed);
    for (auto _ : state) Sylvanor1(scene.params, scene.settings, canvas, scene.window);
}
}  // namespace

BENCHMARK_CAPTURE(EngineOnlyFreshSeeds, PresetD800x600, PresetDScene)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineOnlyFreshSeeds, TwelveLevels1920x1080, TwelveLevelsFullHdScene)
    ->Unit(benchmark::kMillisecond);
