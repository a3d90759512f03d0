// SPDX-License-Identifier: GPL-3.0-or-later
// The wind on any tree a recipe can hold, at any strength the renderer takes and any phase: a
// frame keeps every operation of the still picture (kind, colour, width, branch), only moved;
// no wind gives the still picture itself; and the moved picture rasterises as a frame does,
// at a scale of the bytes' choosing.
#include "render/sway_frame.h"

#include <cmath>

#include "fuzzed_tree.h"
#include "render/qt/image_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<FuzzedTree> tree = TreeOf(data, size);
    if (!tree) return 0;
    const double strength = (tree->numbers[0] % 41) / 10.0;  // 0 to kMostWind, as --wind
    double phase = tree->Number(8);
    if (!std::isfinite(phase)) phase = tree->numbers[1] / 7.0;
    PassPicture frame;
    SwayFrame(tree->picture, strength, phase, frame);
    const PassPicture& still = tree->picture;
    if (frame.operations.size() != still.operations.size()) __builtin_trap();
    for (size_t i = 0; i < still.operations.size(); ++i) {
        const DrawOperation &a = still.operations[i], &b = frame.operations[i];
        if (a.kind != b.kind || a.color != b.color || a.thickness != b.thickness) __builtin_trap();
    }
    if (strength == 0 && frame != still) __builtin_trap();
    RasterOptions raster;
    raster.moving = strength != 0;
    raster.scale = 0.25 + (tree->numbers[2] % 8) / 4.0;  // 0.25 to 2
    const QSize pixels = RasterSize(frame, raster.scale);
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 1 << 21) return 0;
    if (Rasterise(frame, raster).size() != pixels) __builtin_trap();
    return 0;
}
