// SPDX-License-Identifier: GPL-3.0-or-later
// The fast rasteriser against the plain replay of the same operations.
#include "render/rasterise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "render/raster_threads.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

struct Difference {
    double withinEight = 1;  ///< share of pixels no channel of which differs by more than 8
    int largest = 0;         ///< the largest difference of any channel
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) return {0, 255};
    long long close = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int m = std::max(
                {std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                 std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            d.largest = std::max(d.largest, m);
            if (m <= 8) ++close;
        }
    }
    d.withinEight = static_cast<double>(close) / (static_cast<double>(a.width()) * a.height());
    return d;
}

struct Scene {
    const char* name;
    TreeParameters params;
    int windowWidth, windowHeight;
    double scale;
};

TreeParameters TwelveLevels() {
    TreeParameters p;
    p.NB = 12;
    p.LFOn = true;
    p.WB = true;
    return p;
}

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class RasteriseScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(RasteriseScenes, StaysWithinTheToleranceOfThePlainReplay) {
    const Scene& s = GetParam();
    PictureRecorder recorder;
    SetRandomState(7);
    Sylvanor1(s.params, ApplicationSettings{}, recorder,
              WindowGeometry::AtCreation(s.windowWidth, s.windowHeight));
    const RasterOptions options{s.scale, std::nullopt};
    const QImage fast = Rasterise(recorder.picture(), options);
    const QImage plain = RasterisePlain(recorder.picture(), options);
    const Difference d = Compare(fast, plain);
    // Strokes are the plain replay's pixels exactly; only stamped leaves may differ a little.
    if (!s.params.LFOn) {
        EXPECT_EQ(fast, plain);
    }
    EXPECT_GE(d.withinEight, 0.995);
    EXPECT_LE(d.largest, 64);
    // However many bands (cores) share the work, the pixels are the same.
    for (int bands : {1, 3, 7}) {
        RasterOptions cut = options;
        cut.bands = bands;
        EXPECT_EQ(Rasterise(recorder.picture(), cut), fast) << bands << " bands";
    }
    if (const char* dir = std::getenv("SYLVANOR_LOOK_DIR")) {
        fast.save(QDir(dir).filePath(QString("raster-%1-fast.png").arg(s.name)));
        plain.save(QDir(dir).filePath(QString("raster-%1-plain.png").arg(s.name)));
    }
    RecordProperty("within_eight", std::to_string(d.withinEight));
    RecordProperty("largest", d.largest);
}

INSTANTIATE_TEST_SUITE_P(Trees, RasteriseScenes,
                         ::testing::Values(Scene{"PresetA", Preset('A'), 800, 600, 1},
                                           Scene{"PresetB", Preset('B'), 800, 600, 1},
                                           Scene{"PresetC", Preset('C'), 800, 600, 1},
                                           Scene{"PresetD", Preset('D'), 800, 600, 1},
                                           Scene{"TwelveLevels", TwelveLevels(), 1924, 1278, 1},
                                           Scene{"PresetDTwice", Preset('D'), 800, 600, 2},
                                           Scene{"TwelveLevelsOneAndAHalf", TwelveLevels(), 1283,
                                                 918, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rasterise, AStrokeWiderThanThePictureCoversItWithoutStrokingItsWholeWidth) {
    TreeParameters p;
    p.TW = 2147483647;
    p.NB = 3;
    p.WB = true;
    PictureRecorder recorder;
    SetRandomState(3);
    Sylvanor1(p, ApplicationSettings{}, recorder, WindowGeometry::AtCreation(800, 600));
    const QImage fast = Rasterise(recorder.picture());
    // Every pixel lies under the last, deepest stroke, drawn in its own colour.
    const uint32_t deepest = recorder.picture().operations.back().color;
    EXPECT_EQ(fast.pixel(0, 0), deepest);
    EXPECT_EQ(fast.pixel(795, 401), deepest);
}

TEST(ParallelFor, RunsEveryItemOnceAlsoWhenCalledFromSeveralThreads) {
    std::vector<std::atomic<int>> runs(400);
    std::thread other([&] { ParallelFor(200, [&](int i) { ++runs[i]; }); });
    ParallelFor(200, [&](int i) { ++runs[200 + i]; });
    other.join();
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
}

}  // namespace
