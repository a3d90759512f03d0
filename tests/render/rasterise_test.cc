// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser: the same pixels however the work is cut, and no farther from the true
// coverage than QPainter.
#include "render/rasterise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "render/pixel_memory.h"
#include "render/qt/image_raster.h"
#include "render/raster_threads.h"
#include "render/sway_frame.h"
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
    DrawWholeTree(s.params, ApplicationSettings{}, recorder,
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

// A frame of the tree in the wind is drawn with coarser corners, as a picture that is gone at the
// next frame; it too stays as near the true coverage as QPainter's drawing of that frame.
TEST_P(RasterQuality, AFrameInTheWindIsNoWorseThanQPainter) {
    const Scene& s = GetParam();
    PassPicture frame;
    SwayFrame(Picture(s), 2, 0.3, frame);
    RasterOptions options{s.scale, std::nullopt};
    options.moving = true;
    const QImage reference = SupersampledReference(frame, options);
    const RasterError a = ErrorAgainst(Rasterise(frame, options), reference);
    const RasterError b = ErrorAgainst(RasterisePlain(frame, options), reference);
    EXPECT_LE(a.mean, b.mean);
    EXPECT_LE(a.p999, b.p999);
    RecordProperty("mean_ours", std::to_string(a.mean));
    RecordProperty("mean_qpainter", std::to_string(b.mean));
}

INSTANTIATE_TEST_SUITE_P(
    SmallTrees, RasterQuality,
    ::testing::Values(Scene{"PresetA", With(Preset('A'), 9), 400, 500, 1},
                      Scene{"PresetB", Preset('B'), 400, 500, 1},
                      Scene{"PresetC", With(Preset('C'), 9), 400, 500, 1},
                      Scene{"PresetD", Preset('D'), 400, 500, 1},
                      Scene{"NineLevelsWithLeaves", With(TwelveLevels(), 9), 400, 500, 1},
                      Scene{"PresetDTwice", With(Preset('D'), 6), 300, 400, 2},
                      Scene{"NineLevelsWithLeavesTwice", With(TwelveLevels(), 8), 300, 400, 2},
                      Scene{"PresetDEightLevels", With(Preset('D'), 8), 400, 500, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rasterise, AStrokeWiderThanThePictureCoversItWithoutStrokingItsWholeWidth) {
    TreeParameters p;
    p.TW = 2147483647;
    p.NB = 3;
    p.WB = true;
    PictureRecorder recorder;
    SetRandomState(3);
    DrawWholeTree(p, ApplicationSettings{}, recorder, WindowGeometry::AtCreation(800, 600));
    const QImage fast = Rasterise(recorder.picture());
    // Every pixel lies under the last, deepest stroke, drawn in its own colour.
    const uint32_t deepest = recorder.picture().operations.back().color;
    EXPECT_EQ(fast.pixel(0, 0), deepest);
    EXPECT_EQ(fast.pixel(795, 401), deepest);
}

/// The farthest a pixel of the picture lies from the centre of an ellipse's square.
double FarthestPixel(const PassPicture& picture, const RectF& r) {
    const double x = (double{r.Left} + r.Right) / 2, y = (double{r.Top} + r.Bottom) / 2;
    const double dx = std::max(std::abs(x), std::abs(picture.width - x));
    const double dy = std::max(std::abs(y), std::abs(picture.height - y));
    return std::hypot(dx, dy);
}

/// The picture with every leaf far larger than it drawn at the least size that still covers
/// it: a disc half a pixel beyond its farthest pixel (as an ellipse still, when it was one), a
/// ring whose hole holds the picture left out.
PassPicture Bounded(PassPicture picture) {
    std::vector<DrawOperation> kept;
    for (DrawOperation op : picture.operations) {
        if (op.kind != DrawOperation::Kind::Path) {
            RectF& r = op.rect;
            const double x = (double{r.Left} + r.Right) / 2, y = (double{r.Top} + r.Bottom) / 2;
            const double a = std::abs(double{r.Right} - r.Left) / 2;
            const double b = std::abs(double{r.Bottom} - r.Top) / 2;
            const double reach = FarthestPixel(picture, r) + 0.5;
            if (op.kind == DrawOperation::Kind::DrawEllipse && std::min(a, b) > 10 * reach)
                continue;
            if (op.kind == DrawOperation::Kind::FillEllipse && std::min(a, b) > 10 * reach) {
                const double stretch = b - a > 0 ? 0.25 : b - a < 0 ? -0.25 : 0;
                r = {static_cast<float>(x - reach), static_cast<float>(y - reach - stretch),
                     static_cast<float>(x + reach), static_cast<float>(y + reach + stretch)};
            }
        }
        kept.push_back(op);
    }
    picture.operations = kept;
    return picture;
}

TEST(Rasterise, ALeafFarLargerThanThePictureGivesThePixelsOfItsLeastCoveringSize) {
    // Drawn by its exact coverage, a circle gets thousands of corners, so a tree of vast
    // translucent leaves (or, not quite circles in 32-bit corners, QPainter's ellipses) took
    // seconds a pass; these leaves lie over strokes and each other, in both kinds.
    PictureRecorder r;
    r.SetSize(120, 80);
    r.Clear(0xFFFFFFFF);
    r.stroke = {0xFF402010, 3.5f, StrokeCap::Round};
    Path path;
    path.MoveTo({10.25f, 70.5f});
    path.CurveTo({40, 10}, {80, 75}, {112.5f, 12});
    r.DrawPath(path, 1.0f);
    r.fillColor = 0x8800BB33;
    r.stroke = {0xEE00DD44, 3, StrokeCap::Flat};
    r.FillEllipse({50.5f - 1e6f, 30.25f - 1e6f, 50.5f + 1e6f, 30.25f + 1e6f}, 1.0f);  // a circle
    r.DrawEllipse({50.5f - 1e6f, 30.25f - 1e6f, 50.5f + 1e6f, 30.25f + 1e6f}, 1.0f);
    r.DrawPath(path, 0.5f);
    r.fillColor = 0xEE2040A0;
    r.FillEllipse({-3e5f, -3e5f, 3e5f, 3.00064e5f}, 0.75f);  // not quite a circle
    r.DrawEllipse({-3e5f, -3e5f, 3e5f, 3.00064e5f}, 1.0f);
    // Around a centre outside the picture: the ring's own hole misses it.
    r.stroke = {0x66A02020, 600, StrokeCap::Flat};
    r.DrawEllipse({-500 - 600, 40 - 600, -500 + 600, 40 + 600}, 1.0f);
    const PassPicture vast = r.TakePicture();

    PassPicture bounded = Bounded(vast);
    // The last ring is bounded by hand: the same hole, its outer edge past the farthest pixel.
    DrawOperation& ring = bounded.operations.back();
    const double outer = FarthestPixel(vast, ring.rect) + 0.5, inner = 300;
    ring.thickness = static_cast<float>(outer - inner);
    const float radius = static_cast<float>((outer + inner) / 2);
    ring.rect = {-500 - radius, 40 - radius, -500 + radius, 40 + radius};
    ASSERT_EQ(bounded.operations.size(), vast.operations.size() - 2);

    for (double scale : {1.0, 2.0})
        for (int bands : {1, 3}) {
            const RasterOptions options{scale, std::nullopt, bands};
            EXPECT_EQ(Rasterise(vast, options), Rasterise(bounded, options))
                << "scale " << scale << ", " << bands << " bands";
        }
}

TEST(Rasterise, ATreeOfLeavesFarLargerThanThePictureIsDrawnAsItsLeastCoveringLeaves) {
    TreeParameters p;
    p.NB = 8;
    p.LFOn = true;
    p.BL = 50;
    ApplicationSettings settings;
    settings.LeafSize = 2147483647;
    settings.DrawRange = 2147483647;
    PictureRecorder recorder;
    SetRandomState(5);
    DrawWholeTree(p, settings, recorder, WindowGeometry::AtCreation(800, 600));
    const PassPicture& vast = recorder.picture();
    EXPECT_EQ(Rasterise(vast), Rasterise(Bounded(vast)));
}

// A window's frames go into one image, each clearing only the rows the frame before it drew:
// every frame is the picture drawn afresh, also when the next tree is smaller, its background
// another, or the frame before it was stopped.
TEST(Rasterise, AnImageReusedFrameAfterFrameHoldsEachFrameAsDrawnAfresh) {
    const PassPicture tall = Picture(Scene{"", TwelveLevels(), 1000, 900, 1});
    TreeParameters small = Preset('B');
    small.NB = 5;
    const PassPicture low = Picture(Scene{"", small, 1000, 900, 1});
    ASSERT_EQ(RasterSize(tall, 1), RasterSize(low, 1));

    QImage image;
    DrawnRows drawn;
    PassPicture frame;
    auto check = [&](const PassPicture& picture, std::optional<uint32_t> background,
                     const char* what) {
        RasterOptions options;
        options.moving = true;
        options.background = background;
        const QImage fresh = Rasterise(picture, options);
        options.drawnRows = &drawn;
        ASSERT_TRUE(RasteriseInto(picture, options, image)) << what;
        EXPECT_EQ(image, fresh) << what;
    };
    for (double phase : {0.0, 0.3, 0.7}) {
        SwayFrame(tall, 2, phase, frame);
        check(frame, std::nullopt, "the tall tree swaying");
    }
    EXPECT_LT(drawn.bottom - drawn.top, image.height()) << "a frame reaches only some rows";
    check(low, std::nullopt, "a smaller tree");
    check(tall, 0xFF336699u, "another background");
    check(low, 0xFF336699u, "the smaller tree on it");

    std::atomic<bool> stop{true};
    RasterOptions stopped;
    stopped.stop = &stop;
    stopped.drawnRows = &drawn;
    RasteriseInto(tall, stopped, image);
    check(low, std::nullopt, "after a stopped picture");
}

// A large picture's image lies in memory of the rasteriser's own (render/pixel_memory.h): it
// must still behave as any image, its pixels kept while a copy holds them and given back once.
TEST(Rasterise, ALargeImageOutlivesItsFirstOwnerAndIsCopiedBeforeItChanges) {
    const PassPicture picture = Picture(Scene{"", TwelveLevels(), 1924, 1278, 1});
    QImage image = Rasterise(picture);
    ASSERT_GE(image.sizeInBytes(), qsizetype{4} << 20);
    const QImage drawn = image.copy();
    const QImage held = image;
    image = QImage();
    EXPECT_EQ(held, drawn);

    QImage shared = held;
    shared.setPixel(0, 0, 0xFF00FF00u);
    EXPECT_EQ(held, drawn) << "a copy changed the pixels it shared";

    // Reused while nobody shares it; another image's pixels are left alone.
    QImage reused = Rasterise(picture);
    const uchar* bits = reused.constBits();
    const PassPicture other = Picture(Scene{"", Preset('B'), 1924, 1278, 1});
    ASSERT_TRUE(RasteriseInto(other, RasterOptions{}, reused));
    EXPECT_EQ(reused.constBits(), bits);
    EXPECT_EQ(reused, Rasterise(other));
    EXPECT_EQ(held, drawn);
}

TEST(PixelMemory, IsAlignedAndWritableToItsLastByte) {
    // Small, just over a large page, whole large pages, a full-screen picture.
    for (size_t bytes : {size_t{1}, (size_t{2} << 20) + 4, size_t{4} << 20, size_t{9840000}}) {
        const PixelMemory memory(AllocatePixelMemory(bytes));
        ASSERT_TRUE(memory) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.get()) % 64, 0u) << bytes;
        memory[0] = 1;
        memory[bytes - 1] = 2;
    }
    EXPECT_FALSE(PixelMemory(AllocatePixelMemory(SIZE_MAX - 8))) << "more than any machine has";
}

TEST(ParallelFor, RunsEveryItemOnceAlsoWhenCalledFromSeveralThreads) {
    std::vector<std::atomic<int>> runs(400);
    std::thread other([&] { ParallelFor(200, [&](int i) { ++runs[i]; }); });
    ParallelFor(200, [&](int i) { ++runs[200 + i]; });
    other.join();
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
}

TEST(ParallelFor, AnItemThatThrowsReachesTheCallerAfterEveryItemRan) {
    // Whichever thread runs the item that throws, the caller gets the exception only once the
    // pool holds nothing of its call, so the pool goes on serving the next call.
    for (int thrower : {0, 57, 199}) {
        std::vector<std::atomic<int>> runs(200);
        EXPECT_THROW(ParallelFor(200,
                                 [&](int i) {
                                     ++runs[i];
                                     if (i == thrower) throw std::runtime_error("item");
                                 }),
                     std::runtime_error);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << thrower;
        std::atomic<int> after{0};
        ParallelFor(100, [&](int) { ++after; });
        EXPECT_EQ(after.load(), 100);
    }
}

}  // namespace
