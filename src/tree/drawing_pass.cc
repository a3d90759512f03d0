// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing pass: everything from a blank bitmap to the finished tree.
#include <algorithm>

#include "tree/random.h"
#include "tree/round.h"
#include "tree/tree_drawing.h"

int32_t DrawnLevelLimit(int32_t ND) { return ND == 3 ? 12 : 19; }

TreeDrawing::TreeDrawing(const TreeParameters& params, const ApplicationSettings& settings,
                         Canvas& canvas, const WindowGeometry& window)
    : P(params), S(settings), canvas(canvas), window(window) {}

void StartPicture(Canvas& canvas, const WindowGeometry& window) {
    canvas.SetSize(window.width - 4, window.height - 198);
    canvas.Clear(0xFFFFFFFF);
}

TreeParameters DrawnParameters(const TreeParameters& params) {
    // A level count from the store or a slot can be far beyond what the panel allows; the pass
    // draws such a tree as if it had the largest count it can finish quickly.
    TreeParameters drawn = params;
    drawn.NB = std::min(params.NB, DrawnLevelLimit(params.ND));
    return drawn;
}

// The trunk stands on the bitmap's bottom edge (y = H - 198 is one past its last row), at the
// window's middle; an odd width puts it, and every branch point above it, on a half pixel.
RectF TrunkOf(const TreeParameters& drawn, const WindowGeometry& window) {
    const long double x = static_cast<long double>(window.width) / 2;
    const long double base = window.height - 198;
    return RectF{static_cast<float>(x), static_cast<float>(base), static_cast<float>(x),
                 static_cast<float>(base - drawn.TL)};
}

// The first fork grows from the upper part of the trunk only: its length scales the first side
// branches.
RectF FirstForkOf(const TreeParameters& drawn, const WindowGeometry& window) {
    const long double x = static_cast<long double>(window.width) / 2;
    const long double base = window.height - 198;
    return RectF{static_cast<float>(x), static_cast<float>(base - Round(0.2L * drawn.TL)),
                 static_cast<float>(x), static_cast<float>(base - drawn.TL)};
}

void Sylvanor1(const TreeParameters& params, const ApplicationSettings& settings, Canvas& canvas,
               const WindowGeometry& window) {
    StartPicture(canvas, window);
    if (params.NB < 1) return;

    const TreeParameters drawn = DrawnParameters(params);
    TreeDrawing drawing(drawn, settings, canvas, window);
    canvas.BeginScene();
    drawing.DrawWindingBranch(TrunkOf(drawn, window), 0);
    canvas.EndScene();

    bool dirLeft = true;
    if (drawn.BWVar || drawn.BLVar) dirLeft = Random(100) % 2 == 0;

    // The first fork grows from the trunk, the pass's first stroke.
    drawing.DrawBranch(FirstForkOf(drawn, window), drawn.NB - 1, dirLeft, 1, 0);
}
