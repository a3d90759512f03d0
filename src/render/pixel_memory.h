// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for a picture's pixels, mapped in large pages where the system offers them.
//
// A new full-screen picture is thousands of small pages, and the system maps each one in when it
// is first written: on a first picture that costs more than drawing it (a 1920 x 1280 picture,
// 2,400 pages, took three times as long as its warm pass on a virtual machine). In pages of
// 2 MB the same memory is mapped in five steps (where rounding up to whole ones adds little). Where
// large pages are not offered, this is plain memory; either way nothing is cleared, since the
// rasteriser fills every row it owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// `bytes` of uncleared memory aligned to 64 bytes at least; null when it cannot be had.
/// FreePixelMemory gives it back.
uint8_t* AllocatePixelMemory(size_t bytes);
void FreePixelMemory(uint8_t* bits);

struct PixelMemoryFree {
    void operator()(uint8_t* bits) const { FreePixelMemory(bits); }
};
using PixelMemory = std::unique_ptr<uint8_t[], PixelMemoryFree>;
