// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "tree/extended_math.h"

// For each count tried, an angle pointing straight up (-pi/2) must come back from GoUpAngle
// unchanged, and one pointing straight down (pi/2) from GoDownAngle. EXPECT_EQ compares exactly,
// so bending has to leave these two directions fixed to the last bit.
TEST_F(DrawingTest, StraightUpAndStraightDownStayPut) {
    params.NB = 5;
    const TreeDrawing d = Drawing();
    for (int cnt : {0, 2, 4, 9}) {
        EXPECT_EQ(d.GoUpAngle(-kHalfPi, cnt), -kHalfPi) << cnt;
        EXPECT_EQ(d.GoDownAngle(kHalfPi, cnt), kHalfPi) << cnt;
    }
}

TEST_F(DrawingTest, TheFirstForkKeepsItsDirectionReducedToOneTurn) {
    params.NB = 5;
    const TreeDrawing d = Drawing();
    // A full turn built from kHalfPi in Extended, so each expected value differs from its input by
    // exactly this turn.
    const Extended twoPi = 4 * kHalfPi;
    // Up: results lie in (-3 pi / 2, pi / 2]; down: in (-pi / 2, 3 pi / 2].
    const struct {
        Extended a, up, down;
    } cases[] = {{0.3, 0.3, 0.3}, {-2, -2, -2 + twoPi}, {2.9, 2.9 - twoPi, 2.9}};
    for (const auto& c : cases) {
        EXPECT_NEAR(static_cast<double>(d.GoUpAngle(c.a, 4)), static_cast<double>(c.up), 1e-15);
        EXPECT_NEAR(static_cast<double>(d.GoDownAngle(c.a, 4)), static_cast<double>(c.down), 1e-15);
    }
}

TEST_F(DrawingTest, DeeperLevelsBendByTheFactorOfTheirCount) {
    params.NB = 5;
    const TreeDrawing d = Drawing();
    // Pointing right is pi / 2 from straight up; the last level (Cnt 0) keeps 10 / 14 of that.
    EXPECT_NEAR(static_cast<double>(d.GoUpAngle(0, 0)),
                static_cast<double>(kHalfPi * 10 / 14 - kHalfPi), 1e-15);
    // From straight down (pi/2), angle 0 is -pi/2 away; keeping 12/14 of that gives pi/2 * 2/14,
    // about 0.224.
    EXPECT_NEAR(static_cast<double>(d.GoDownAngle(0, 2)),
                static_cast<double>(-kHalfPi * 12 / 14 + kHalfPi), 1e-15);
}
