// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed scenes the benchmarks draw: parameters, window and seed. Every pass starts from
// the same generator state, so each iteration draws the same tree.
#pragma once

#include <cstdint>

#include "render/pass_picture.h"
#include "tree/application_settings.h"
#include "tree/tree_drawing.h"
#include "tree/tree_parameters.h"

struct Scene {
    TreeParameters params;
    ApplicationSettings settings;
    WindowGeometry window;
    uint32_t seed = 12345;
};

/// The parameters as a fresh install starts, in an 800 x 600 window.
Scene DefaultScene();
/// Preset D (eleven-pixel trunk, strong upward bend, autumn leaves, winding) at 800 x 600.
Scene PresetDScene();
/// Preset D grown to twelve levels (about half a million forks of three): the heaviest tree the
/// panel reaches with a raised level limit.
Scene PresetDTwelveLevelsScene();
/// Twelve levels of two branches with leaves and winding, in a window whose picture is
/// 1920 x 1080: the largest two-branch tree the default level limit lets the panel reach.
Scene TwelveLevelsFullHdScene();
/// The same tree from seed 3: the heavy tree the renderer's end-to-end benchmarks draw
/// (render_end_to_end_bench.cc), whose pass and plain replay are measured beside them.
Scene HeavyTreeScene();
/// Fourteen levels of two short branches, each of the 16,384 tips carrying a translucent leaf of
/// the largest size a recipe can ask for: every leaf covers the whole 796 x 402 picture.
Scene VastLeavesScene();
/// Seven levels of three branches with leaves at 1920 x 1080: the default limit for three.
Scene ThreeBranchesFullHdScene();

/// The scene's pass worked out from its seed.
PassPicture WorkedOut(const Scene& scene);
