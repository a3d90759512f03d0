// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/raster_context.h"

// A process-wide counter that KindOf draws from, so each kept type gets the same index in every
// context.
std::atomic<size_t> RasterContext::kinds{0};

RasterContext::RasterContext(size_t stampBudget) { SetStampBudget(stampBudget); }

RasterContext& RasterContext::OfThisThread() {
    thread_local RasterContext context;
    return context;
}

void RasterContext::SetStampBudget(size_t bytes) {
    // With 64 MB this gives 32 MB to masks and 16 MB to each sprite store.
    masks.SetBudget(bytes / 2);
    stillSprites.SetBudget(bytes / 4);
    frameSprites.SetBudget(bytes / 4);
}

size_t RasterContext::StampBytes() const {
    return masks.Bytes() + stillSprites.Bytes() + frameSprites.Bytes();
}
