// Saving the picture of a full-HD tree in each format: the encoders and, for GIF, the colour
// quantiser dominate, not the file system.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "export/image_file_writer.h"
#include "render/image_canvas.h"
#include "scenes.h"
#include "tree/random.h"

namespace {

void SaveFullHdTree(benchmark::State& state, const char* name) {
    const Scene scene = TwelveLevelsFullHdScene();
    ImageCanvas canvas;
    SetRandomState(scene.seed);
    Sylvanor1(scene.params, scene.settings, canvas, scene.window);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        const QString error = WriteImageFile(canvas.image(), path);
        if (!error.isEmpty()) state.SkipWithError(qPrintable(error));
    }
}

}  // namespace

BENCHMARK_CAPTURE(SaveFullHdTree, Jpeg, "tree.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Tiff, "tree.tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Gif, "tree.gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Png, "tree.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Bmp, "tree.bmp")->Unit(benchmark::kMillisecond);
