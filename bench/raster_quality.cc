// SPDX-License-Identifier: GPL-3.0-or-later
// How close the rasteriser comes to the true coverage, beside QPainter's own antialiasing: both
// against the same operations drawn by QPainter at 16 times the size and box-filtered down, on
// the benchmark scenes. Prints the table the README keeps; given a folder, also writes a crop
// of the heavy scene at 400 %: QPainter, ours and the reference side by side.
//
//   sylvanor_raster_quality [FOLDER]
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "render/qt/image_raster.h"
#include "scenes.h"
#include "support/supersampled_reference.h"
#include "tree/presets.h"

namespace {

struct Case {
    const char* name;
    Scene scene;
    double scale;
};

Scene Preset800x600(char letter) {
    Scene s = DefaultScene();
    s.params = Preset(letter);
    return s;
}

/// A region of each picture at four times its size, nearest pixel, side by side.
QImage Crops(const QImage& plain, const QImage& ours, const QImage& reference, QRect region) {
    constexpr int kZoom = 4, kGap = 8;
    const QSize shown = region.size() * kZoom;
    QImage sheet(3 * shown.width() + 2 * kGap, shown.height(), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage* image : {&plain, &ours, &reference}) {
        painter.drawImage(QRect(QPoint(x, 0), shown), image->copy(region));
        x += shown.width() + kGap;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Case cases[] = {
        {"Preset A, 796 x 402", Preset800x600('A'), 1},
        {"Preset B, 796 x 402", Preset800x600('B'), 1},
        {"Preset C, 796 x 402", Preset800x600('C'), 1},
        {"Preset D, 796 x 402", Preset800x600('D'), 1},
        {"Twelve levels, 1920 x 1080", TwelveLevelsFullHdScene(), 1},
        {"Preset D at twelve levels, 796 x 402", PresetDTwelveLevelsScene(), 1},
        {"Twelve levels at 2x, 3840 x 2160", TwelveLevelsFullHdScene(), 2},
    };
    std::printf(
        "| scene | mean error, ours | mean error, QPainter | 99.9th percentile, ours | "
        "99.9th percentile, QPainter |\n|---|---|---|---|---|\n");
    bool allWithin = true;
    for (const Case& c : cases) {
        const PassPicture picture = WorkedOut(c.scene);
        RasterOptions options;
        options.scale = c.scale;
        const QImage ours = Rasterise(picture, options);
        const QImage plain = RasterisePlain(picture, options);
        const QImage reference = SupersampledReference(picture, options);
        const RasterError a = ErrorAgainst(ours, reference), b = ErrorAgainst(plain, reference);
        const bool within = a.mean <= b.mean && a.p999 <= b.p999;
        allWithin = allWithin && within;
        std::printf("| %s | %.4f | %.4f | %d | %d |%s\n", c.name, a.mean, b.mean, a.p999, b.p999,
                    within ? "" : " (ours worse)");
        std::fflush(stdout);
        if (!folder.isEmpty() && c.scale == 1 && picture.width == 1920)
            Crops(plain, ours, reference, QRect(1060, 790, 140, 80))
                .save(folder + "/raster-crop.png");
    }
    return allWithin ? 0 : 1;
}
