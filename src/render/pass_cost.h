// SPDX-License-Identifier: GPL-3.0-or-later
// What a drawing pass will cost, known before it runs, so the window can tell a pass to work
// out at once from one to hand to the worker, and the renderer can say when a run takes long.
// The forks alone do not tell: a leaf, a stroke width or a drawing range from a recipe or a
// slot can make every one of a few thousand leaves cover the whole picture.
#pragma once

#include <cstdint>

#include "tree/pass_recipe.h"

/// The cost of a pass in forks: every fork the engine may take (the most its levels allow, as
/// if no branch left the drawing range), plus the pixels its strokes and leaves may cover
/// (each at most the whole picture), a thousand pixels counting as one fork.
int64_t PassCost(const PassRecipe& recipe);

/// About a frame of work on this kind of machine: fourteen levels of two branches, or nine of
/// three, some ten to forty milliseconds of engine work.
constexpr int64_t kFrameOfWork = 16383;

/// The strokes a pass of these parameters draws at most: the trunk and every child of every
/// fork. The worker measures its progress in them.
int64_t ExpectedStrokes(const TreeParameters& params);
