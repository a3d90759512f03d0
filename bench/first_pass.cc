// SPDX-License-Identifier: GPL-3.0-or-later
// sylvanor_first_pass SCENE: works a scene's pass out and rasterises it, the first time in this
// process and then again, and prints both times in microseconds, real and then processor time of
// every thread ("first warm firstCpu warmCpu"). The benchmark FirstPass starts it afresh for
// every measurement: what a window's first tree, or a renderer's one picture, costs before
// anything is made. On a busy machine a new thread may wait long for a core: the processor time
// tells the work apart from that wait.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "render/pixel_memory.h"
#include "render/rasterise.h"
#include "render/work_out_pass.h"
#include "scenes.h"

namespace {

struct Times {
    double real = 0, cpu = 0;  ///< microseconds
};

double CpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// One pass as the window makes one: worked out on every core, rasterised into reused pixels
/// (the first time into new ones, as the window's and the renderer's images are).
Times Pass(const Scene& scene, PictureRecorder& recorder, PixelMemory& pixels) {
    const double cpu = CpuMicroseconds();
    const auto start = std::chrono::steady_clock::now();
    WorkOutPass(PassRecipe{scene.params, scene.settings, scene.window, scene.seed, 0xFFFFFFFF},
                recorder);
    const DeviceSize size = RasterDeviceSize(recorder.picture(), 1);
    if (!pixels)
        pixels.reset(AllocatePixelMemory(static_cast<size_t>(size.width) *
                                         static_cast<size_t>(size.height) * 4));
    const PixelBuffer target{pixels.get(), size, static_cast<ptrdiff_t>(size.width) * 4};
    RasteriseInto(recorder.picture(), RasterOptions{}, target);
    return {
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count(),
        CpuMicroseconds() - cpu};
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "default";
    const Scene scene = std::strcmp(name, "twelve") == 0    ? TwelveLevelsFullHdScene()
                        : std::strcmp(name, "presetD") == 0 ? PresetDScene()
                                                            : DefaultScene();
    PictureRecorder recorder;
    PixelMemory pixels;
    const Times first = Pass(scene, recorder, pixels);
    Times warm = Pass(scene, recorder, pixels);
    for (int k = 0; k < 3; ++k) {
        const Times again = Pass(scene, recorder, pixels);
        warm = {std::min(warm.real, again.real), std::min(warm.cpu, again.cpu)};
    }
    std::printf("%.1f %.1f %.1f %.1f\n", first.real, warm.real, first.cpu, warm.cpu);
    return 0;
}
