// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing_fixture.h"

using Kind = CanvasOperation::Kind;

TEST_F(DrawingTest, TrunkAndFirstForkOfAnEightHundredBySixHundredWindow) {
    Pass();
    const auto& ops = canvas.operations;
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, Kind::SetSize);
    EXPECT_EQ(ops[0].width, 796);
    EXPECT_EQ(ops[0].height, 402);
    EXPECT_EQ(ops[1].kind, Kind::Clear);
    EXPECT_EQ(ops[1].color, 0xFFFFFFFFu);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(StartOf(drawn[0]).X, 400);
    EXPECT_EQ(StartOf(drawn[0]).Y, 402);
    EXPECT_EQ(EndOf(drawn[0]).Y, 282);
    EXPECT_EQ(drawn[0].stroke.thickness, 23);
    EXPECT_EQ(drawn[0].stroke.color, 0xFF54300Eu);
    EXPECT_EQ(drawn[0].stroke.cap, StrokeCap::Round);
    // The first fork grows from (400, 378)-(400, 282): parent length 96.
    EXPECT_EQ(EndOf(drawn[1]).X, 367);
    EXPECT_EQ(EndOf(drawn[1]).Y, 218);
    EXPECT_EQ(EndOf(drawn[3]).Y, 199);
    EXPECT_EQ(canvas.sceneDepth, 0);
    EXPECT_EQ(canvas.maxSceneDepth, 2);
}

TEST_F(DrawingTest, NoLevelsLeaveAPlainWhiteBitmap) {
    for (int nb : {0, -3}) {
        params.NB = nb;
        canvas.operations.clear();
        Pass();
        ASSERT_EQ(canvas.operations.size(), 2u);
        EXPECT_EQ(canvas.operations[1].kind, Kind::Clear);
    }
}

TEST_F(DrawingTest, OddWidthPutsTheTreeOnAHalfPixel) {
    window = WindowGeometry::AtCreation(801, 600);
    Pass();
    for (const auto& op : Drawn()) EXPECT_EQ(StartOf(op).X, 400.5f);
}

TEST_F(DrawingTest, AShortTrunkStartsTheForkOnItsUpperPart) {
    // TL 3: Round(0.6) = 1, so the first fork grows from a segment 2 pixels long; with BW 90
    // and GR 1 its left child points straight left, as long as the parent.
    params.TL = 3;
    params.BL = 100;
    params.BW = 90;
    params.GR = 1;
    params.ND = 2;
    Pass();
    const auto drawn = Drawn();
    EXPECT_EQ(EndOf(drawn[1]).X, 398);
    EXPECT_EQ(EndOf(drawn[1]).Y, 399);
}

TEST_F(DrawingTest, TheSideFlagIsDrawnOnlyWithAFluctuation) {
    params.ND = 1;
    SetRandomState(3);
    Pass();
    EXPECT_EQ(RandomState(), 3u);
    EXPECT_LT(EndOf(Drawn()[1]).X, 400);  // grows left

    params.BLVar = true;
    params.NB = 1;
    MakeNextDraw(100, 1);  // odd: the first side branch grows right
    canvas.operations.clear();
    Pass();
    EXPECT_GT(EndOf(Drawn()[1]).X, 400);
}

TEST_F(DrawingTest, SeededPassesRepeatAndUnseededOnesDiffer) {
    params.BLVar = params.BWVar = params.WB = params.RandDiv = params.LFOn = true;
    params.LT = 3;
    params.NB = 6;
    auto svgLike = [&] {
        std::vector<float> coords;
        for (const auto& op : Drawn())
            for (const auto& e : op.path.elements)
                for (const auto& p : e.points) coords.insert(coords.end(), {p.X, p.Y});
        return coords;
    };
    SetRandomState(42);
    Pass();
    const auto first = svgLike();
    canvas.operations.clear();
    SetRandomState(42);
    Pass();
    EXPECT_EQ(svgLike(), first);
    canvas.operations.clear();
    Pass();  // continues the sequence
    EXPECT_NE(svgLike(), first);
}

namespace {
/// Counts strokes and leaves and sums their coordinates, for trees too large to record.
class CountingCanvas : public NullCanvas {
public:
    void DrawPath(const Path& path, float) override {
        ++paths;
        deepest = std::max(deepest, depth);
        for (const Path::Element& e : path.elements) sum += e.points[0].X * 3 + e.points[0].Y;
    }
    void FillEllipse(const RectF&, float) override { ++leaves; }
    long paths = 0;
    long leaves = 0;
    int32_t deepest = 0;
    double sum = 0;
};
}  // namespace

TEST(DrawnLevels, AStoredLevelCountBeyondReachIsThatTreeCutAtTheLimit) {
    EXPECT_EQ(DrawnLevelLimit(3), 12);
    EXPECT_EQ(DrawnLevelLimit(2), 19);
    EXPECT_EQ(DrawnLevelLimit(1), 19);
    TreeParameters p;
    p.ND = 3;
    p.TL = 200;
    p.BL = 50;  // small enough that every branch stays inside the range
    p.LFOn = true;
    p.BDir = 1;  // the bend divides by the level count: a cut tree is bent as a taller one
    ApplicationSettings s;
    const auto window = WindowGeometry::AtCreation(800, 600);
    CountingCanvas whole, cut, taller;
    p.NB = 12;
    EXPECT_EQ(CutLevel(p), std::nullopt);
    DrawWholeTree(p, s, whole, window);
    p.NB = 13;
    EXPECT_EQ(CutLevel(p), 12);
    DrawWholeTree(p, s, cut, window);
    p.NB = 25;
    DrawWholeTree(p, s, taller, window);
    for (const CountingCanvas* c : {&whole, &cut, &taller}) {
        EXPECT_EQ(c->paths, 1 + 3 * (531441 - 1) / 2);  // the trunk and three strokes a step
        EXPECT_EQ(c->deepest, 12);
    }
    // Leaves grow on the thirteenth level, which the cut tree does not reach.
    EXPECT_EQ(whole.leaves, 531441);
    EXPECT_EQ(cut.leaves, 0);
    EXPECT_NE(cut.sum, whole.sum);
    EXPECT_NE(taller.sum, cut.sum);
    p.ND = 2;
    p.NB = 19;
    EXPECT_EQ(CutLevel(p), std::nullopt);
    p.NB = 20;
    EXPECT_EQ(CutLevel(p), 19);
}
