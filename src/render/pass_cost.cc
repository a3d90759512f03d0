// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/pass_cost.h"

#include <algorithm>
#include <cmath>

#include "tree/tree_drawing.h"

namespace {

/// How many pixels a rasteriser covers (blending, on the machine's cores) in the time the
/// engine takes for one fork.
constexpr long double kPixelsPerFork = 1000;

/// A little more than pi: a disc of radius r covers at most this times r squared pixels.
constexpr long double kDiscAreaPerSquaredRadius = 3.15L;

int32_t ChildrenPerFork(const TreeParameters& params) { return params.ND == 3 ? 3 : 2; }

}  // namespace

int64_t ExpectedStrokes(const TreeParameters& params) {
    return 1 + BranchStepBound(params) * ChildrenPerFork(params);
}

int64_t PassCost(const PassRecipe& recipe) {
    const TreeParameters& p = recipe.params;
    const int64_t forks = BranchStepBound(p);
    if (forks == 0) return 0;
    const PixelSize size = PictureSizeForWindow({recipe.window.width, recipe.window.height});
    const long double picture = std::max(
        1.0L, static_cast<long double>(size.width) * static_cast<long double>(size.height));
    const int32_t levels = std::min(p.NB, DrawnLevelLimit(p.ND));
    const long double children = ChildrenPerFork(p);

    // Level by level: the strokes of that depth, each a capsule as wide as its stroke and at most
    // as long as the picture is wide and high.
    const long double reach = static_cast<long double>(recipe.window.width) + recipe.window.height;
    long double pixels = 0, strokes = 1, length = std::abs(static_cast<long double>(p.TL));
    int64_t lastWidth = 1;
    for (int32_t level = 0; level <= levels; ++level) {
        const long double w = static_cast<long double>(TreeDrawing::StrokeThickness(p.TW, level));
        pixels += strokes * std::min(w * (std::min(length, reach) + w), picture);
        lastWidth = TreeDrawing::StrokeThickness(p.TW, level);
        strokes *= children;  // one trunk, then each fork's children
        length *= std::abs(static_cast<long double>(p.BL)) / 100;
    }
    if (p.LFOn) {
        // A disc and a ring at every tip of the last level.
        const long double radius =
            std::abs(static_cast<long double>(recipe.settings.LeafSize)) + lastWidth;
        const long double tips = std::pow(children, static_cast<long double>(levels));
        pixels += 2 * tips * std::min(kDiscAreaPerSquaredRadius * radius * radius, picture);
    }
    const long double cost = forks + pixels / kPixelsPerFork;
    return cost >= static_cast<long double>(INT64_MAX / 2) ? INT64_MAX / 2
                                                           : static_cast<int64_t>(cost);
}
