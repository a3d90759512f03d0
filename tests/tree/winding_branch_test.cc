// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_fixture.h"
#include "tree/extended.h"
#include "tree/extended_math.h"

using Kind = CanvasOperation::Kind;

TEST(StrokeThickness, ByLevel) {
    // These are the thicknesses for base 20 at levels 0 to 12; they fall to 1 and stay there.
    const int64_t tw20[] = {23, 17, 13, 9, 7, 5, 4, 3, 2, 2, 1, 1, 1};
    for (int level = 0; level <= 12; ++level)
        EXPECT_EQ(TreeDrawing::StrokeThickness(20, level), tw20[level]) << "level " << level;
    // 0.85 x 10 is exactly 8.5, and Round takes the even neighbour.
    EXPECT_EQ(TreeDrawing::StrokeThickness(10, 1), 8);
    // A base of 1 gives 1 at every level, never 0.
    for (int level = 0; level <= 5; ++level) EXPECT_EQ(TreeDrawing::StrokeThickness(1, level), 1);
}

TEST(DepthColour, AddsTheStepOnTheWholeWord) {
    // The ARGB word reads back as its signed 32-bit value, 0xFF54300E - 2^32.
    EXPECT_EQ(colourFromArgb(0xFF54300E), -11259890);
    // depthColour adds step x depth to the whole word: 0xFF54300E + 3 x 0x00060404 = 0xFF663C1A.
    EXPECT_EQ(depthColour(colourFromArgb(0xFF54300E), colourFromArgb(0x00060404), 3), 0xFF663C1Au);
    EXPECT_EQ(depthColour(colourFromArgb(0xFF54300E), colourFromArgb(0x00060404), 5), 0xFF724422u);
    // A step that carries out of the red channel changes the alpha of deeper levels.
    EXPECT_EQ(depthColour(colourFromArgb(0xFFF00000), colourFromArgb(0x00100000), 1), 0x00000000u);
}

TEST_F(DrawingTest, StraightSegmentTakesNoRandomNumber) {
    SetRandomState(1234);
    Drawing().DrawWindingBranch({10, 20, 30, 40}, 2);
    // The state is unchanged after the call, so a straight segment draws no random numbers.
    EXPECT_EQ(RandomState(), 1234u);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].path.elements.size(), 2u);
    EXPECT_EQ(drawn[0].path.elements[1].kind, Path::Kind::LineTo);
    // 0xFF603816 is 0xFF54300E plus two steps of 0x00060404.
    EXPECT_EQ(drawn[0].stroke.color, 0xFF603816u);  // depth 2
    // 13 is the level-2 entry of the base-20 table above.
    EXPECT_EQ(drawn[0].stroke.thickness, 13);
    EXPECT_EQ(drawn[0].stroke.cap, StrokeCap::Round);
    // The stroke stays on the canvas after the call.
    EXPECT_EQ(canvas.stroke.thickness, 13);
}

TEST_F(DrawingTest, WindingSegmentTakesEightDrawsAndStartsItsControlPointsAtTheStart) {
    // The state's advance does not depend on Random's bound, so matching the state after eight
    // draws proves the count. The bounds matter only for the replay below.
    params.WB = true;
    SetRandomState(99);
    Drawing().DrawWindingBranch({100, 300, 100, 200}, 1);
    SetRandomState(99);
    for (int n : {50, 50, 100, 45, 45, 100, 45, 45}) Random(n);
    const uint32_t afterEight = RandomState();
    SetRandomState(99);
    Drawing().DrawWindingBranch({100, 300, 100, 200}, 1);
    EXPECT_EQ(RandomState(), afterEight);

    // Replay the draws to get the expected control points.
    SetRandomState(99);
    // The replay follows the draw order: the two distances, a sign and the second control point's
    // angles, then a sign and the first's angles. P1 pairs with d2 and s2, and P2 with d1 and s1.
    const int d1 = Random(50) + 20, d2 = Random(50) + 30;
    const int s1 = Random(100) % 2 == 0 ? 1 : -1;
    const int p2x = Random(45) + 15, p2y = Random(45) + 15;
    const int s2 = Random(100) % 2 == 0 ? 1 : -1;
    const int p1x = Random(45) + 15, p1y = Random(45) + 15;
    // From (100, 300) to (100, 200) the segment points up at angle -pi/2, and both control points
    // are offsets from the start.
    const Extended A = -kHalfPi;  // straight up, length 100
    // Each offset is rounded with Round, so halves go to the even neighbour.
    auto off = [](Extended D, Extended angle) { return Round(D * angle); };
    const PointF P1{static_cast<float>(100 + off(d2, Cos(A + s2 * p1x / Extended(100)))),
                    static_cast<float>(300 + off(d2, Sin(A + s2 * p1y / Extended(100))))};
    const PointF P2{static_cast<float>(100 + off(d1, Cos(A + s1 * p2x / Extended(100)))),
                    static_cast<float>(300 + off(d1, Sin(A + s1 * p2y / Extended(100))))};

    const auto drawn = Drawn();
    // The curve is the last drawn path, and it ends at (100, 200).
    const auto& curve = drawn.back().path.elements;
    ASSERT_EQ(curve.size(), 2u);
    ASSERT_EQ(curve[1].kind, Path::Kind::CurveTo);
    EXPECT_EQ(curve[1].points[0].X, P1.X);
    EXPECT_EQ(curve[1].points[0].Y, P1.Y);
    EXPECT_EQ(curve[1].points[1].X, P2.X);
    EXPECT_EQ(curve[1].points[1].Y, P2.Y);
    EXPECT_EQ(curve[1].points[2].X, 100);
    EXPECT_EQ(curve[1].points[2].Y, 200);
}

TEST_F(DrawingTest, ZeroLengthWindingSegmentStillDrawsEight) {
    params.WB = true;
    SetRandomState(5);
    Drawing().DrawWindingBranch({7, 9, 7, 9}, 1);
    SetRandomState(5);
    // The bound 2 does not matter, since only the count of draws moves the state.
    for (int i = 0; i < 8; ++i) Random(2);
    const uint32_t afterEight = RandomState();
    SetRandomState(5);
    Drawing().DrawWindingBranch({7, 9, 7, 9}, 1);
    EXPECT_EQ(RandomState(), afterEight);
    const auto drawn = Drawn();
    const auto& curve = drawn.back().path.elements[1];
    // With zero length, both control points and the end collapse onto the start (7, 9).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(curve.points[i].X, 7);
        EXPECT_EQ(curve.points[i].Y, 9);
    }
}
