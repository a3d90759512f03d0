// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels the rasteriser draws into, without owning them: the desktop hands it a QImage's
// (render/qt/image_raster.h), the page a buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>

/// A picture's size in device pixels.
struct DeviceSize {
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const DeviceSize& other) const {
        return width == other.width && height == other.height;
    }
    bool operator!=(const DeviceSize& other) const { return !(*this == other); }
};

/// Premultiplied ARGB32 pixels (alpha in the top byte of each 32-bit word, in the machine's own
/// byte order), row after row, `stride` bytes from the start of one row to the next.
struct PixelBuffer {
    uint8_t* bits = nullptr;
    DeviceSize size;
    ptrdiff_t stride = 0;

    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(bits + y * stride); }
};
