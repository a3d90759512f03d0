// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/pass_recipe.h"

#include <algorithm>

#include "tree/random.h"

void DrawPass(const PassRecipe& recipe, Canvas& canvas) {
    SetRandomState(recipe.startState);
    canvas.fillColor = recipe.fillColor;
    DrawWholeTree(recipe.params, recipe.settings, canvas, recipe.window);
}

int64_t BranchStepBound(const TreeParameters& params) {
    const int32_t levels = std::min(params.NB, DrawnLevelLimit(params.ND));
    if (levels < 1) return 0;
    // Three branches fork in three; two branches, and a side branch with a middle one, in two.
    const int64_t forks = params.ND == 3 ? 3 : 2;
    int64_t steps = 0, width = 1;
    for (int32_t level = 0; level < levels; ++level) {
        steps += width;
        width *= forks;
    }
    return steps;
}
