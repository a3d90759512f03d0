// SPDX-License-Identifier: GPL-3.0-or-later
// The range inside which branches still grow: the image control plus a margin.
#include "tree/tree_drawing.h"

bool TreeDrawing::WithinForm(const RectF& R) const {
    const long double m = S.DrawRange;
    const long double w = window.imageWidth;
    const long double h = window.imageHeight;
    const long double x = R.Left;
    const long double y = R.Top;
    // Written so that a coordinate that is not a number fails every comparison.
    return -m <= x && x <= w + m && -m <= y && y <= h + m;
}
