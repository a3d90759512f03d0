// SPDX-License-Identifier: GPL-3.0-or-later
// How long a run will take, known before it draws: the cost of its passes as the window
// estimates them (render/pass_cost.h), times the pictures it makes, so that a run of minutes
// says so before the user wonders whether it hangs. Nothing is refused for it.
#pragma once

#include <QString>

#include "cli/render_options.h"
#include "tree/pass_recipe.h"

/// The seconds the run of these options on this tree (the first pass's recipe) is expected to
/// take on the kind of machine the renderer was measured on: every pass worked out, every
/// picture rasterised at its scale (a frame of the wind or of a growing tree only moved or cut,
/// then rasterised).
double ExpectedSeconds(const RenderOptions& options, const PassRecipe& first);

/// The line to print (after "sylvanor-render: ") before a run of `seconds`: empty for one of a
/// few seconds or less.
QString LongRunLine(double seconds);
