// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture of a full-HD tree in each format: the encoders and, for GIF, the colour
// quantiser dominate, not the file system.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "export/image_file_writer.h"
#include "render/qt/image_raster.h"
#include "scenes.h"

namespace {

void SaveFullHdTree(benchmark::State& state, const char* name) {
    const QImage image = Rasterise(WorkedOut(TwelveLevelsFullHdScene()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        const QString error = WriteImageFile(image, path);
        if (!error.isEmpty()) state.SkipWithError(qPrintable(error));
    }
}

}  // namespace

BENCHMARK_CAPTURE(SaveFullHdTree, Jpeg, "tree.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Tiff, "tree.tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Gif, "tree.gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Png, "tree.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFullHdTree, Bmp, "tree.bmp")->Unit(benchmark::kMillisecond);
