// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pixel_rows.h"

#include <algorithm>
#include <atomic>

#include "render/raster_threads.h"

bool AllOpaque(const PixelRows& rows) {
    std::atomic<bool> opaque{true};
    const int stripes = std::min(rows.height, 64);
    ParallelFor(stripes, [&](int s) {
        // Row bounds are taken as a 64-bit product before dividing: with a height of 1000 and 64
        // stripes, stripe 1 covers rows 15 to 30.
        const int first = static_cast<int>(static_cast<qint64>(rows.height) * s / stripes);
        const int end = static_cast<int>(static_cast<qint64>(rows.height) * (s + 1) / stripes);
        // Once any stripe finds a pixel that is not opaque, the others stop at their next row.
        for (int y = first; y < end && opaque.load(std::memory_order_relaxed); ++y) {
            const uint32_t* row = rows.Row(y);
            uint32_t all = 0xFF000000u;
            // The top byte stays FF only if every pixel's alpha is 255. The start value masks off
            // the colour bytes.
            for (int x = 0; x < rows.width; ++x) all &= row[x];
            if (all != 0xFF000000u) opaque = false;
        }
    });
    return opaque;
}
