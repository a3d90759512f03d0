// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing pass: everything from a blank bitmap to the finished tree.
#include <climits>

#include "tree/extended.h"
#include "tree/tree_drawing.h"

int32_t DrawnLevelLimit(int32_t ND) { return ND == 3 ? 12 : 19; }

std::optional<int32_t> CutLevel(const TreeParameters& params) {
    const int32_t limit = DrawnLevelLimit(params.ND);
    if (params.NB <= limit) return std::nullopt;
    return limit;
}

TreeDrawing::TreeDrawing(const TreeParameters& params, const ApplicationSettings& settings,
                         Canvas& canvas, const WindowGeometry& window)
    : P(params),
      S(settings),
      canvas(canvas),
      window(window),
      lastLevel(CutLevel(params).value_or(INT32_MAX)) {}

void StartPicture(Canvas& canvas, const WindowGeometry& window) {
    const PixelSize picture = PictureSizeForWindow({window.width, window.height});
    canvas.SetSize(static_cast<int>(picture.width), static_cast<int>(picture.height));
    canvas.Clear(0xFFFFFFFF);
}

// The trunk stands on the bitmap's bottom edge (one past its last row), at the window's middle;
// an odd width puts it, and every branch point above it, on a half pixel.
RectF TrunkOf(const TreeParameters& params, const WindowGeometry& window) {
    const Extended x = Extended(window.width) / 2;
    const Extended base = PictureSizeForWindow({window.width, window.height}).height;
    return RectF{static_cast<float>(x), static_cast<float>(base), static_cast<float>(x),
                 static_cast<float>(base - params.TL)};
}

// The first fork grows from the upper part of the trunk only: its length scales the first side
// branches.
RectF FirstForkOf(const TreeParameters& params, const WindowGeometry& window) {
    constexpr Extended kFoot = ExtendedRatio(2, 10);
    const Extended x = Extended(window.width) / 2;
    const Extended base = PictureSizeForWindow({window.width, window.height}).height;
    return RectF{static_cast<float>(x), static_cast<float>(base - Round(kFoot * params.TL)),
                 static_cast<float>(x), static_cast<float>(base - params.TL)};
}

void DrawWholeTree(const TreeParameters& params, const ApplicationSettings& settings,
                   Canvas& canvas, const WindowGeometry& window) {
    StartPicture(canvas, window);
    if (params.NB < 1) return;

    // A level count from the store or a slot can be far beyond what the panel allows; the pass
    // draws that very tree, cut after the most levels it can finish quickly.
    TreeDrawing drawing(params, settings, canvas, window);
    drawing.DrawTree();
}
