// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/svg_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Each value must survive a round trip through strtof unchanged, including 16777217.0f (which a
// float already holds as 16777216), a large value and the smallest normal float.
TEST(ShortestFloatText, ReadsBackAsTheSameFloat) {
    for (float v : {400.5f, -3.0f, 0.1f, 16777217.0f, 1e30f, 1.17549435e-38f}) {
        const std::string text = ShortestFloatText(v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
    EXPECT_EQ(ShortestFloatText(400.5f), "400.5");
    EXPECT_EQ(ShortestFloatText(-3.0f), "-3");
}

TEST(SvgCanvas, AnEllipseGivenCornerToCornerBackwardsHasAPositiveRadius) {
    // A negative leaf size gives the outline circle's square from its lower right corner.
    SvgCanvas canvas;
    canvas.SetSize(10, 10);
    canvas.stroke = {0xEE00DD44, 5, StrokeCap::Round};
    // Corners (103,53) to (97,47) give centre (100,50) and a half-span of -3 each way, so the
    // expected radius 3 holds only if the magnitude is taken.
    canvas.DrawEllipse({103, 53, 97, 47}, 1);
    EXPECT_NE(canvas.Document().find("<circle cx=\"100\" cy=\"50\" r=\"3\" fill=\"none\""),
              std::string::npos)
        << canvas.Document();
}
