// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser: the same pixels however the work is cut, and no farther from the true
// coverage than QPainter.
#include "render/rasterise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "render/raster_threads.h"
#include "support/picture_difference.h"
#include "support/supersampled_reference.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

struct Scene {
    const char* name;
    TreeParameters params;
    int windowWidth, windowHeight;
    double scale;
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

TreeParameters TwelveLevels() {
    TreeParameters p;
    p.NB = 12;
    p.LFOn = true;
    p.WB = true;
    return p;
}

TreeParameters With(TreeParameters p, int32_t levels) {
    p.NB = levels;
    return p;
}

PassPicture Picture(const Scene& s) {
    PictureRecorder recorder;
    SetRandomState(7);
    Sylvanor1(s.params, ApplicationSettings{}, recorder,
              WindowGeometry::AtCreation(s.windowWidth, s.windowHeight));
    return recorder.TakePicture();
}

void Look(const QImage& image, const Scene& s, const char* what) {
    if (const char* dir = std::getenv("SYLVANOR_LOOK_DIR"))
        image.save(QDir(dir).filePath(QString("raster-%1-%2.png").arg(s.name, what)));
}

class RasteriseScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(RasteriseScenes, GivesTheSamePixelsHoweverManyBandsShareTheWork) {
    const Scene& s = GetParam();
    const PassPicture picture = Picture(s);
    const RasterOptions options{s.scale, std::nullopt};
    const QImage image = Rasterise(picture, options);
    for (int bands : {1, 3, 7}) {
        RasterOptions cut = options;
        cut.bands = bands;
        EXPECT_EQ(Rasterise(picture, cut), image) << bands << " bands";
    }
    // Near QPainter's own drawing: the same strokes and leaves in the same places.
    EXPECT_LT(MeanError(image, RasterisePlain(picture, options)), 2.0);
    Look(image, s, "fast");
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

// The rasteriser's pixels are no farther from the true coverage than QPainter's own
// antialiasing: both against the same operations drawn by QPainter at 16 times the size and
// averaged back down, in the mean and in the 99.9th percentile of the channels' differences.
class RasterQuality : public ::testing::TestWithParam<Scene> {};

TEST_P(RasterQuality, IsNoWorseThanQPainterAgainstASupersampledReference) {
    const Scene& s = GetParam();
    const PassPicture picture = Picture(s);
    const RasterOptions options{s.scale, std::nullopt};
    const QImage ours = Rasterise(picture, options);
    const QImage plain = RasterisePlain(picture, options);
    const QImage reference = SupersampledReference(picture, options);
    const RasterError a = ErrorAgainst(ours, reference), b = ErrorAgainst(plain, reference);
    EXPECT_LE(a.mean, b.mean);
    EXPECT_LE(a.p999, b.p999);
    RecordProperty("mean_ours", std::to_string(a.mean));
    RecordProperty("mean_qpainter", std::to_string(b.mean));
    RecordProperty("p999_ours", a.p999);
    RecordProperty("p999_qpainter", b.p999);
    Look(ours, s, "ours");
    Look(plain, s, "qpainter");
    Look(reference, s, "reference");
}

INSTANTIATE_TEST_SUITE_P(
    SmallTrees, RasterQuality,
    ::testing::Values(Scene{"PresetA", With(Preset('A'), 9), 400, 500, 1},
                      Scene{"PresetB", Preset('B'), 400, 500, 1},
                      Scene{"PresetC", With(Preset('C'), 9), 400, 500, 1},
                      Scene{"PresetD", Preset('D'), 400, 500, 1},
                      Scene{"NineLevelsWithLeaves", With(TwelveLevels(), 9), 400, 500, 1},
                      Scene{"PresetDTwice", With(Preset('D'), 6), 300, 400, 2},
                      Scene{"PresetDEightLevels", With(Preset('D'), 8), 400, 500, 1}),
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
