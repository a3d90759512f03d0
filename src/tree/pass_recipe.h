// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that decides one drawing pass's picture. Drawing the same recipe again gives the
// very same operations, so a picture can be redrawn, enlarged or handed over exactly.
#pragma once

#include <cstdint>
#include <optional>

#include "tree/application_settings.h"
#include "tree/canvas.h"
#include "tree/tree_drawing.h"
#include "tree/tree_parameters.h"

struct PassRecipe {
    TreeParameters params;
    ApplicationSettings settings;
    WindowGeometry window;
    uint32_t startState = 0;  ///< the generator's state when the pass began
    /// The fill colour the canvas held when the pass began. A canvas keeps its fill from one
    /// pass to the next, and a leaf kind other than the panel's three draws its discs in it.
    uint32_t fillColor = 0xFFFFFFFF;
    /// What the picture was shown on instead of the white the pass clears to (0: transparent),
    /// when it was; drawing the recipe again does not change, a picture made from it does.
    std::optional<uint32_t> background = std::nullopt;
};

/// Draws the pass the recipe describes on canvas: the calling thread's generator is set to the
/// recipe's start state and the canvas's fill colour to the recipe's; the generator is left
/// where the pass leaves it.
void DrawPass(const PassRecipe& recipe, Canvas& canvas);

/// An upper bound of the branch steps the pass takes (the forks of every level it draws):
/// what the pass costs, known before it runs.
int64_t BranchStepBound(const TreeParameters& params);
