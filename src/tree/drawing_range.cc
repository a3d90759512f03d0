// SPDX-License-Identifier: GPL-3.0-or-later
// The range inside which branches still grow: the image control plus a margin.
#include "tree/tree_drawing.h"

bool TreeDrawing::WithinForm(const RectF& R) const {
    const Extended m = S.DrawRange;
    const Extended w = window.imageWidth;
    const Extended h = window.imageHeight;
    const Extended x = R.Left;
    const Extended y = R.Top;
    // Written so that a coordinate that is not a number fails every comparison.
    return -m <= x && x <= w + m && -m <= y && y <= h + m;
}
