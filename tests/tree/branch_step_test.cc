// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "drawing_fixture.h"

using Kind = CanvasOperation::Kind;

namespace {
const RectF kStart{400, 378, 400, 282};  // the upper trunk of an 800 x 600 window, TL 120

void ExpectPoint(PointF p, float x, float y) {
    EXPECT_EQ(p.X, x);
    EXPECT_EQ(p.Y, y);
}
}  // namespace

TEST_F(DrawingTest, FirstForkOfTheWorkedExample) {
    Drawing().DrawBranch(kStart, 0, true, 1);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    // Strokes come left, right, middle; the middle is 72 x 1.15 = 82.8, rounded to 83.
    ExpectPoint(EndOf(drawn[0]), 367, 218);
    ExpectPoint(EndOf(drawn[1]), 433, 218);
    ExpectPoint(EndOf(drawn[2]), 400, 199);
    for (const auto& op : drawn) {
        ExpectPoint(StartOf(op), 400, 282);
        EXPECT_EQ(op.stroke.thickness, 17);
        EXPECT_EQ(op.stroke.color, 0xFF5A3412u);  // depth 1
    }
}

TEST_F(DrawingTest, DivisionDecidesTheChildren) {
    // ND 0 and 4 fork like 2; BDir 3 bends like 0.
    auto tips = [&](int nd, int bdir) {
        params.ND = nd;
        params.BDir = bdir;
        canvas.operations.clear();
        Drawing().DrawBranch(kStart, 0, true, 1);
        std::vector<std::pair<float, float>> result;
        for (const auto& op : Drawn()) result.emplace_back(EndOf(op).X, EndOf(op).Y);
        return result;
    };
    const auto two = tips(2, 0);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(tips(0, 0), two);
    EXPECT_EQ(tips(4, 0), two);
    EXPECT_EQ(tips(2, 3), two);
    EXPECT_EQ(tips(3, 3), tips(3, 0));
}

TEST_F(DrawingTest, AlternationGrowsTheSideBranchLeftThenRight) {
    params.ND = 1;
    params.NB = 3;
    Drawing().DrawBranch(kStart, 2, true, 1);
    const auto drawn = Drawn();
    // Each fork draws a side child then the middle one; the middle child's fork comes next.
    ASSERT_GE(drawn.size(), 6u);
    ExpectPoint(EndOf(drawn[0]), 367, 218);  // level 1: left and middle
    ExpectPoint(EndOf(drawn[1]), 400, 199);
    EXPECT_GT(EndOf(drawn[2]).X, 400);  // level 2, from the middle tip: right and middle
    EXPECT_EQ(EndOf(drawn[3]).X, 400);
    EXPECT_LT(EndOf(drawn[4]).X, 400);  // level 3: left again
}

TEST_F(DrawingTest, LeavesOnTheLastLevelMiddleFirst) {
    params.LFOn = true;
    Drawing().DrawBranch(kStart, 0, true, 1);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u + 6u);
    // w 17 gives a margin of Round(17 / 3) = 6: discs of radius 9, circles of radius 3.
    const PointF tips[] = {{400, 199}, {367, 218}, {433, 218}};
    for (int i = 0; i < 3; ++i) {
        const auto& disc = drawn[3 + 2 * i];
        const auto& rim = drawn[4 + 2 * i];
        EXPECT_EQ(disc.kind, Kind::FillEllipse);
        EXPECT_EQ(disc.color, 0xEE00BB33u);
        EXPECT_EQ(disc.rect.Left, tips[i].X - 9);
        EXPECT_EQ(disc.rect.Bottom, tips[i].Y + 9);
        EXPECT_EQ(rim.kind, Kind::DrawEllipse);
        EXPECT_EQ(rim.stroke.color, 0xEE00DD44u);
        EXPECT_EQ(rim.stroke.thickness, 17);
        EXPECT_EQ(rim.rect.Right, tips[i].X + 3);
        EXPECT_EQ(rim.rect.Top, tips[i].Y - 3);
    }
}

TEST_F(DrawingTest, AlternationLeavesOnlyTheSideTipAndThinBranchesHaveNoMargin) {
    params.LFOn = true;
    params.ND = 1;
    params.TW = 1;  // w 1: r = Round(1 / 3) = 0
    Drawing().DrawBranch(kStart, 0, false, 1);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u + 2u);
    ExpectPoint(EndOf(drawn[0]), 433, 218);
    EXPECT_EQ(drawn[2].rect.Left, 433 - 3);
    EXPECT_EQ(drawn[3].rect.Left, 433 - 3);
}

TEST_F(DrawingTest, RandomDrawsComeOnlyUnderTheirConditions) {
    // BLVar, BWVar with three branches bent up: length, left, right, middle. WB adds eight per
    // stroke; autumn leaves one per step on the last level.
    const struct {
        bool blvar, bwvar, wb, leaves;
        int lt, nd, bdir, draws;
    } cases[] = {
        {false, false, false, false, 1, 3, 0, 0}, {true, false, false, false, 1, 3, 0, 1},
        {false, true, false, false, 1, 3, 0, 2},  {false, true, false, false, 1, 3, 1, 3},
        {false, true, false, false, 1, 1, 2, 2},  {true, true, true, false, 1, 3, 1, 4 + 24},
        {false, false, false, true, 3, 2, 0, 1},  {false, false, false, true, 2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        params.BLVar = c.blvar;
        params.BWVar = c.bwvar;
        params.WB = c.wb;
        params.LFOn = c.leaves;
        params.LT = c.lt;
        params.ND = c.nd;
        params.BDir = c.bdir;
        SetRandomState(2024);
        Drawing().DrawBranch(kStart, 0, true, 1);
        const uint32_t after = RandomState();
        SetRandomState(2024);
        for (int i = 0; i < c.draws; ++i) Random(2);
        EXPECT_EQ(after, RandomState()) << "case with " << c.draws << " draws";
    }
}

TEST_F(DrawingTest, BendingOffLeavesTheMiddleExactlyOnItsParent) {
    params.BWVar = true;
    params.NB = 2;
    SetRandomState(31);
    Drawing().DrawBranch(kStart, 0, true, 1);
    EXPECT_EQ(EndOf(Drawn()[2]).X, 400);
}

TEST_F(DrawingTest, ABrokenSideBranchGrowsOneForkWithLeavesAndStops) {
    params.ND = 2;
    params.RandDiv = true;
    params.LFOn = true;
    // Num 2: the children's steps get n = 1, and the left child breaks when its draw is 40.
    MakeNextDraw(200, 40);
    Drawing().DrawBranch(kStart, 2, true, 1);
    int leavesAtLevel2 = 0, strokesAtLevel3 = 0;
    for (const auto& op : Drawn()) {
        if (op.kind == Kind::DrawEllipse && op.stroke.thickness == 13) ++leavesAtLevel2;
        if (op.kind == Kind::DrawPath && op.stroke.thickness == 9) ++strokesAtLevel3;
    }
    EXPECT_EQ(leavesAtLevel2, 2);       // the broken child's own fork
    EXPECT_EQ(strokesAtLevel3, 2 * 2);  // only the right child's two forks grow on
}
