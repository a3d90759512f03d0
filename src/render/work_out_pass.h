// SPDX-License-Identifier: GPL-3.0-or-later
// Working a pass out on every core: the engine's plan (tree/pass_plan.h) cuts a large pass into
// pieces whose generator states and places among the operations are known beforehand, and the
// raster threads work the pieces out side by side, each straight into its own place. The
// picture is the one the engine draws on one thread, operation for operation, and the generator
// and the recorder end as they would. Small passes, for which the plan would cost more than the
// second core gives, are drawn on the calling thread as they always were.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "render/pass_picture.h"
#include "tree/pass_recipe.h"

/// Works the recipe's pass out into the recorder, exactly as DrawPass(recipe, recorder) draws
/// it (the calling thread's generator and the recorder's stroke, fill and depth end the same).
/// Returns false when `stop` turned true on the way: the picture is then unfinished, and the
/// generator and the recorder's state are not to be relied on. Throws std::bad_alloc when the
/// memory does not hold the pass. A pass worked out in pieces adds the strokes each piece drew
/// to `strokes` as it goes (one worked out on the calling thread draws on the recorder itself,
/// which may count them), and how many pieces it drew before its plan was finished to
/// `drawnWhilePlanning`: those that fit in the lists the recorder held from the pass before.
bool WorkOutPass(const PassRecipe& recipe, PictureRecorder& recorder,
                 const std::atomic<bool>* stop = nullptr, std::atomic<int64_t>* strokes = nullptr,
                 size_t* drawnWhilePlanning = nullptr);

/// Whether WorkOutPass works a pass of these parameters out in pieces (on a machine with more
/// than one core).
bool WorkedOutInPieces(const TreeParameters& params);
