// SPDX-License-Identifier: GPL-3.0-or-later
// The tree in the wind: the recorded pass is a skeleton of branches, and a frame moves it
// without drawing it again.
#include "render/sway_frame.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#include "render/qt/image_raster.h"
#include "render/raster_context.h"
#include "render/raster_threads.h"
#include "render/work_out_pass.h"
#include "tree/presets.h"
#include "tree/random.h"

namespace {

struct Tree {
    const char* name;
    TreeParameters params;
    WindowGeometry window;
};

TreeParameters HeavyTree() {
    TreeParameters p;  // twelve levels of two branches, leaves, winding
    p.NB = 12;
    p.ND = 2;
    p.LFOn = true;
    p.WB = true;
    return p;
}

std::vector<Tree> Trees() {
    TreeParameters threeWithFlowers = Preset('C');
    threeWithFlowers.ND = 3;
    threeWithFlowers.NB = 6;
    threeWithFlowers.LFOn = true;
    threeWithFlowers.LT = 2;
    TreeParameters alternating = Preset('A');
    alternating.ND = 1;
    alternating.NB = 10;
    alternating.LFOn = true;
    alternating.LT = 3;
    return {{"Heavy", HeavyTree(), WindowGeometry::AtCreation(1924, 1278)},
            {"PresetD", Preset('D'), WindowGeometry::AtCreation(800, 600)},
            {"ThreeWithFlowers", threeWithFlowers, WindowGeometry::AtCreation(900, 700)},
            {"Alternating", alternating, WindowGeometry::AtCreation(800, 600)}};
}

PassPicture WorkedOut(const Tree& tree, uint32_t seed = 4321) {
    PictureRecorder recorder;
    WorkOutPass(PassRecipe{tree.params, {}, tree.window, seed, 0xFFFFFFFF}, recorder);
    return recorder.TakePicture();
}

PointF Start(const PassPicture& p, const DrawOperation& op) {
    return p.elements[op.firstElement].points[0];
}
PointF End(const PassPicture& p, const DrawOperation& op) {
    const Path::Element& last = p.elements[op.firstElement + op.elementCount - 1];
    return last.points[last.kind == Path::Kind::CurveTo ? 2 : 0];
}
PointF Centre(const RectF& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

/// The farthest any point of the pictures (path points, leaf centres) is from its place in the
/// other.
double LargestMove(const PassPicture& a, const PassPicture& b) {
    double most = 0;
    auto note = [&](PointF p, PointF q) {
        most = std::max(most, std::hypot(double(p.X) - q.X, double(p.Y) - q.Y));
    };
    for (size_t e = 0; e < a.elements.size(); ++e)
        for (int k = 0; k < 3; ++k) note(a.elements[e].points[k], b.elements[e].points[k]);
    for (size_t i = 0; i < a.operations.size(); ++i)
        if (a.operations[i].kind != DrawOperation::Kind::Path)
            note(Centre(a.operations[i].rect), Centre(b.operations[i].rect));
    return most;
}

class Skeleton : public ::testing::TestWithParam<Tree> {};

// Each stroke is a branch of its own, named by its place among the operations; it grows from
// its parent's tip one level deeper; each leaf sits on the tip of the branch it names.
TEST_P(Skeleton, EveryOperationNamesItsBranchAndThatBranchsParent) {
    const PassPicture p = WorkedOut(GetParam());
    ASSERT_FALSE(p.operations.empty());
    EXPECT_EQ(p.operations[0].branch, 0);
    EXPECT_EQ(p.operations[0].parent, -1);
    for (size_t i = 0; i < p.operations.size(); ++i) {
        const DrawOperation& op = p.operations[i];
        ASSERT_GE(op.branch, 0) << i;
        ASSERT_LE(static_cast<size_t>(op.branch), i) << i;
        const DrawOperation& branch = p.operations[op.branch];
        ASSERT_EQ(branch.kind, DrawOperation::Kind::Path) << i;
        EXPECT_EQ(branch.parent, op.parent) << i;
        if (op.kind == DrawOperation::Kind::Path) {
            EXPECT_EQ(op.branch, static_cast<int32_t>(i));
            if (i == 0) continue;
            ASSERT_GE(op.parent, 0) << i;
            const DrawOperation& parent = p.operations[op.parent];
            EXPECT_EQ(op.depth, parent.depth + 1) << i;
            const PointF base = Start(p, op), tip = End(p, parent);
            EXPECT_EQ(base.X, tip.X) << i;
            EXPECT_EQ(base.Y, tip.Y) << i;
        } else {
            const PointF leaf = Centre(op.rect), tip = End(p, branch);
            EXPECT_EQ(leaf.X, tip.X) << i;
            EXPECT_EQ(leaf.Y, tip.Y) << i;
        }
    }
}

// Strength 0 is the still picture, operation for operation and pixel for pixel; a loop later
// is the same frame; strokes keep their widths and colours, leaves their sizes.
TEST_P(Skeleton, FramesMovePlacesOnlyAndJoinAfterOneLoop) {
    const PassPicture still = WorkedOut(GetParam());
    PassPicture frame;
    SwayFrame(still, 0, 0.37, frame);
    EXPECT_TRUE(frame == still);
    const QImage stillPixels = Rasterise(still);
    EXPECT_EQ(Rasterise(frame), stillPixels);

    PassPicture later;
    for (double phase : {0.0, 0.25, 0.6}) {
        SwayFrame(still, 2, phase, frame);
        SwayFrame(still, 2, phase + 1, later);
        EXPECT_TRUE(frame == later) << phase;
    }
    SwayFrame(still, 2, 0.25, frame);
    EXPECT_FALSE(frame == still);
    EXPECT_NE(Rasterise(frame), stillPixels);
    ASSERT_EQ(frame.operations.size(), still.operations.size());
    for (size_t i = 0; i < still.operations.size(); ++i) {
        const DrawOperation &a = still.operations[i], &b = frame.operations[i];
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.thickness, b.thickness);
        EXPECT_NEAR(a.rect.Right - a.rect.Left, b.rect.Right - b.rect.Left, 1e-3);
        EXPECT_NEAR(a.rect.Bottom - a.rect.Top, b.rect.Bottom - b.rect.Top, 1e-3);
    }
    // The trunk's foot stays where it stands.
    EXPECT_NEAR(Start(frame, frame.operations[0]).X, Start(still, still.operations[0]).X, 1e-3);
    EXPECT_NEAR(Start(frame, frame.operations[0]).Y, Start(still, still.operations[0]).Y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Trees, Skeleton, ::testing::ValuesIn(Trees()),
                         [](const auto& info) { return std::string(info.param.name); });

// A strong wind as the window shows it on a 60 Hz screen (a two-second loop, 120 frames): from
// one frame to the next no point of the heavy tree moves more than two pixels, also from the
// last frame back to the first; over the loop the crown does move.
TEST(SwayFrame, ConsecutiveFramesOfTheHeavyTreeMoveLittle) {
    const PassPicture still = WorkedOut(Trees()[0]);
    constexpr int kFrames = 120;
    PassPicture previous, frame;
    SwayFrame(still, 2, 0, previous);
    double widest = 0;
    for (int k = 1; k <= kFrames; ++k) {
        SwayFrame(still, 2, static_cast<double>(k) / kFrames, frame);
        EXPECT_LE(LargestMove(previous, frame), 2.0) << "frame " << k;
        widest = std::max(widest, LargestMove(still, frame));
        std::swap(previous, frame);
    }
    EXPECT_GT(widest, 5.0);
}

// A frame's leaves take places within a pixel that still pictures never do, and need new
// sprites in nearly every frame. Frames keep theirs apart, so a still picture drawn after the
// tree swayed finds the sprites it had before.
TEST(SwayFrame, FramesLeaveTheStillPicturesSpritesAlone) {
    const PassPicture still = WorkedOut(Trees()[0]);
    RasterContext context;
    RasterOptions options;
    options.context = &context;
    const QImage before = Rasterise(still, options);
    const size_t kept = context.stillSprites.Count();
    PassPicture frame;
    options.moving = true;
    for (int k = 0; k < 12; ++k) {
        SwayFrame(still, 2, k / 12.0, frame, &context);
        Rasterise(frame, options);
    }
    EXPECT_GT(context.frameSprites.Count(), 0u);
    EXPECT_EQ(context.stillSprites.Count(), kept);
    options.moving = false;
    EXPECT_EQ(Rasterise(still, options), before);
}

// The wind draws no random number: the generator goes on as if there had been none.
TEST(SwayFrame, TheGeneratorGoesOnAsWithoutWind) {
    const Tree tree = Trees()[1];
    SetRandomState(99);
    const PassPicture first = WorkedOut(tree, RandomState());
    const uint32_t without = RandomState();
    PassPicture frame;
    for (int k = 0; k < 5; ++k) {
        SwayFrame(first, 1, k / 5.0, frame);
        Rasterise(frame);
    }
    EXPECT_EQ(RandomState(), without);
}

}  // namespace
