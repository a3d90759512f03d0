// SPDX-License-Identifier: GPL-3.0-or-later
// Whole drawing passes on the fixed scenes: the pass a paint runs (the engine working the tree
// out, then rasterising the picture shown, on every core), the plain replay it is measured
// against, the SVG writer, and the engine alone on a canvas that draws nothing.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <vector>

#include "render/qt/image_raster.h"
#include "render/qt/operation_painting.h"
#include "render/svg_canvas.h"
#include "render/work_out_pass.h"
#include "scenes.h"
#include "tree/pass_plan.h"
#include "tree/random.h"

namespace {

/// Takes every operation and draws nothing; counts what a pass asks of a canvas.
class CountingCanvas : public NullCanvas {
public:
    void DrawPath(const Path& path, float) override {
        ++paths;
        benchmark::DoNotOptimize(path.elements.data());
    }
    void FillEllipse(const RectF&, float) override { ++ellipses; }
    void DrawEllipse(const RectF&, float) override { ++ellipses; }

    int64_t paths = 0;
    int64_t ellipses = 0;
};

void Pass(const Scene& scene, Canvas& canvas) {
    SetRandomState(scene.seed);
    DrawWholeTree(scene.params, scene.settings, canvas, scene.window);
}

/// A pass worked out as the window works it out: on every core when it is large.
void WorkedOutPass(const Scene& scene, PictureRecorder& recorder) {
    WorkOutPass(PassRecipe{scene.params, scene.settings, scene.window, scene.seed, 0xFFFFFFFF},
                recorder);
}

/// What a paint costs: the pass worked out into the window's recorder, then rasterised into the
/// window's image at the screen's pixel ratio, both reused from pass to pass as the window does
/// (so one pass before the timing fills them). With newTrees, every pass goes on from where the
/// generator was left, as a window draws after a change.
void Passes(benchmark::State& state, Scene (*make)(), double ratio, bool newTrees) {
    const Scene scene = make();
    PictureRecorder recorder;
    QImage image;
    RasterOptions options;
    options.scale = ratio;
    PassRecipe recipe{scene.params, scene.settings, scene.window, scene.seed, 0xFFFFFFFF};
    auto pass = [&] {
        WorkOutPass(recipe, recorder);
        RasteriseInto(recorder.picture(), options, image);
    };
    pass();
    for (auto _ : state) {
        if (newTrees) recipe.startState = RandomState();
        pass();
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// The same tree again and again: its stroke shapes and the engine's angles are all known.
void ImagePass(benchmark::State& state, Scene (*make)(), double ratio) {
    Passes(state, make, ratio, false);
}

/// Each pass a new tree of the same shape, whose random angles the engine has not met and whose
/// strokes repeat only the shapes new trees share with the ones before.
void ImagePassFreshSeeds(benchmark::State& state, Scene (*make)(), double ratio) {
    Passes(state, make, ratio, true);
}

/// The reference: the same operations replayed the plain way, one painter, one path per stroke,
/// one ellipse per leaf, one thread. The paths are built before the timing, so what is timed is
/// QPainter's stroking, scan conversion and blending alone.
void PlainQPainterReplay(benchmark::State& state, Scene (*make)()) {
    const PassPicture picture = WorkedOut(make());
    std::vector<QPainterPath> paths(picture.operations.size());
    for (size_t i = 0; i < paths.size(); ++i)
        if (picture.operations[i].kind == DrawOperation::Kind::Path)
            BuildDevicePath(picture, picture.operations[i], 1, paths[i]);
    QImage image(RasterSize(picture, 1), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(QColor::fromRgba(picture.background));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        OperationPainter paint(painter, picture, 1);
        for (size_t i = 0; i < paths.size(); ++i) {
            const DrawOperation& op = picture.operations[i];
            paint.Paint(op, op.thickness, &paths[i]);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// Working a pass out: the engine recording the operations (on every core when the pass is
/// large), as every pass does before anything is rasterised.
void WorkOut(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    PictureRecorder recorder;
    WorkedOutPass(scene, recorder);
    for (auto _ : state) {
        WorkedOutPass(scene, recorder);
        benchmark::DoNotOptimize(recorder.picture().operations.data());
    }
}

/// Planning alone: the walk that cuts a large pass into pieces, which no second core shares.
void PlanOnly(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    const PassRecipe recipe{scene.params, scene.settings, scene.window, scene.seed, 0xFFFFFFFF};
    PassPlan plan;
    for (auto _ : state) {
        PlanPass(recipe, 512, plan);
        benchmark::DoNotOptimize(plan.pieces.data());
    }
    state.counters["operations"] = static_cast<double>(plan.operations);
}

/// Rasterising alone, for telling the engine's share from the rasteriser's.
void RasteriseOnly(benchmark::State& state, Scene (*make)()) {
    const PassPicture picture = WorkedOut(make());
    QImage image;
    RasteriseInto(picture, {}, image);
    for (auto _ : state) {
        RasteriseInto(picture, {}, image);
        benchmark::DoNotOptimize(image.constBits());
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
    CountingCanvas canvas;
    for (auto _ : state) Pass(scene, canvas);
    const double passes = static_cast<double>(state.iterations());
    state.counters["strokes"] = static_cast<double>(canvas.paths) / passes;
    state.counters["ellipses"] = static_cast<double>(canvas.ellipses) / passes;
}

/// As a window draws: every pass continues the generator, so no two passes share their random
/// angles, and only the angles a tree repeats on its own are found in the engine's tables.
void EngineOnlyFreshSeeds(benchmark::State& state, Scene (*make)()) {
    const Scene scene = make();
    CountingCanvas canvas;
    SetRandomState(scene.seed);
    for (auto _ : state) DrawWholeTree(scene.params, scene.settings, canvas, scene.window);
}

}  // namespace

#define SCENE_BENCHMARK(fn, name, ...) \
    BENCHMARK_CAPTURE(fn, name, __VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()

SCENE_BENCHMARK(ImagePass, Default800x600, DefaultScene, 1.0);
SCENE_BENCHMARK(ImagePass, PresetD800x600, PresetDScene, 1.0);
SCENE_BENCHMARK(ImagePass, TwelveLevels1920x1080, TwelveLevelsFullHdScene, 1.0);
SCENE_BENCHMARK(ImagePass, TwelveLevels1920x1080x2, TwelveLevelsFullHdScene, 2.0);
SCENE_BENCHMARK(ImagePassFreshSeeds, TwelveLevels1920x1080, TwelveLevelsFullHdScene, 1.0);
SCENE_BENCHMARK(ImagePassFreshSeeds, TwelveLevels1920x1080x2, TwelveLevelsFullHdScene, 2.0);
SCENE_BENCHMARK(ImagePassFreshSeeds, PresetD800x600, PresetDScene, 1.0);
SCENE_BENCHMARK(ImagePass, HeavyTree, HeavyTreeScene, 1.0);
SCENE_BENCHMARK(ImagePass, ThreeBranches1920x1080, ThreeBranchesFullHdScene, 1.0);
SCENE_BENCHMARK(ImagePass, PresetDTwelveLevels800x600, PresetDTwelveLevelsScene, 1.0);
SCENE_BENCHMARK(ImagePass, VastLeaves800x600, VastLeavesScene, 1.0);

SCENE_BENCHMARK(PlainQPainterReplay, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
SCENE_BENCHMARK(PlainQPainterReplay, PresetD800x600, PresetDScene);
SCENE_BENCHMARK(PlainQPainterReplay, HeavyTree, HeavyTreeScene);

SCENE_BENCHMARK(WorkOut, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
SCENE_BENCHMARK(WorkOut, PresetD800x600, PresetDScene);
SCENE_BENCHMARK(PlanOnly, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
SCENE_BENCHMARK(PlanOnly, PresetDTwelveLevels800x600, PresetDTwelveLevelsScene);
SCENE_BENCHMARK(RasteriseOnly, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
SCENE_BENCHMARK(RasteriseOnly, PresetD800x600, PresetDScene);
SCENE_BENCHMARK(WorkOut, PresetDTwelveLevels800x600, PresetDTwelveLevelsScene);
SCENE_BENCHMARK(RasteriseOnly, PresetDTwelveLevels800x600, PresetDTwelveLevelsScene);

SCENE_BENCHMARK(SvgPass, Default800x600, DefaultScene);
SCENE_BENCHMARK(SvgPass, TwelveLevels1920x1080, TwelveLevelsFullHdScene);

SCENE_BENCHMARK(EngineOnly, Default800x600, DefaultScene);
SCENE_BENCHMARK(EngineOnly, PresetD800x600, PresetDScene);
SCENE_BENCHMARK(EngineOnly, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
SCENE_BENCHMARK(EngineOnly, ThreeBranches1920x1080, ThreeBranchesFullHdScene);
SCENE_BENCHMARK(EngineOnly, PresetDTwelveLevels800x600, PresetDTwelveLevelsScene);
SCENE_BENCHMARK(EngineOnlyFreshSeeds, PresetD800x600, PresetDScene);
SCENE_BENCHMARK(EngineOnlyFreshSeeds, TwelveLevels1920x1080, TwelveLevelsFullHdScene);
