// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "drawing_fixture.h"

TEST_F(DrawingTest, WithinFormTestsTheStartPointWithInclusiveBounds) {
    settings.DrawRange = 5;  // image control 800 x 402
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With DrawRange 5 on the 800 x 402 image, a start point is accepted from -5 to 805 across and
    // -5 to 407 down, both ends included. A point 0.0001 beyond any edge is rejected, and a NaN
    // coordinate is rejected because every comparison with it is false.
    const struct {
        RectF r;
        bool inside;
    } cases[] = {
        {{-5, -5, 0, 0}, true},          {{805, 407, 0, 0}, true},
        {{-5.0001f, 0, 0, 0}, false},    {{805.0001f, 0, 0, 0}, false},
        {{0, -5.0001f, 0, 0}, false},    {{0, 407.0001f, 0, 0}, false},
        {{400, 200, 5000, -9000}, true},  // only the start counts
        {{-400, 200, 400, 200}, false},  {{nan, 200, 400, 200}, false},
        {{400, nan, 400, 200}, false},
    };
    const TreeDrawing d = Drawing();
    for (const auto& c : cases)
        EXPECT_EQ(d.WithinForm(c.r), c.inside) << c.r.Left << ", " << c.r.Top;
}

TEST_F(DrawingTest, ABranchStartingOutsideDrawsNothingAndDrawsNoNumber) {
    params.BLVar = params.BWVar = params.LFOn = params.WB = true;
    settings.DrawRange = 5;
    SetRandomState(77);
    // Left -6 is one pixel beyond the range.
    Drawing().DrawBranch({-6, 100, 50, 50}, 3, true, 1);
    EXPECT_TRUE(canvas.operations.empty());
    // The generator state is still 77 although every variation flag is on, so a rejected branch
    // makes no random draws.
    EXPECT_EQ(RandomState(), 77u);
}
