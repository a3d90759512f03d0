// SPDX-License-Identifier: GPL-3.0-or-later
// The native pass the page's benchmark measures its worker against: the heavy tree (twelve
// levels, two branches, leaves, winding, 1920 x 1080) worked out on the calling thread and
// rasterised as one band, from the same Qt-free core the page is built from. Prints the
// milliseconds of each of RUNS passes after one to warm up.
//   one_thread_pass RUNS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/pass_picture.h"
#include "render/rasterise.h"
#include "tree/pass_recipe.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    PassRecipe recipe;
    recipe.params.NB = 12;
    recipe.params.ND = 2;
    recipe.params.LFOn = true;
    recipe.params.WB = true;
    recipe.window = WindowGeometry::AtCreation(1924, 1278);
    recipe.startState = 12345;
    PictureRecorder recorder;
    std::vector<uint32_t> pixels;
    RasterOptions options;
    options.bands = 1;
    for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        DrawPass(recipe, recorder);
        const DeviceSize size = RasterDeviceSize(recorder.picture(), options.scale);
        pixels.assign(static_cast<size_t>(size.width) * size.height, 0);
        const PixelBuffer target{reinterpret_cast<uint8_t*>(pixels.data()), size,
                                 static_cast<ptrdiff_t>(size.width) * 4};
        RasteriseInto(recorder.picture(), options, target);
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start).count();
        if (run > 0) std::printf("%.3f\n", ms);
    }
}
