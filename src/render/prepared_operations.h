// SPDX-License-Identifier: GPL-3.0-or-later
// How each operation of a picture is drawn, worked out once for every band: where it lies in
// device rows, how thick it is drawn, and whether it is painted from a stamp (a stroke mask, a
// leaf sprite: raster_context.h), by its own coverage, over every pixel at once, or by the
// fallback painter; or whether it can be left out. Worked out on every core, in chunks that
// each begin with a stroke, so that no run of leaves drawn together is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/pass_picture.h"
#include "render/pixel_buffer.h"

class RasterContext;

/// How every band draws one operation.
struct Prepared {
    enum class Way : uint8_t { Nothing, Sprite, Mask, Stroke, Ellipse, Cover, Fallback };
    Way way = Way::Nothing;
    bool coversAll = false;        ///< an opaque stroke or leaf over every pixel of the picture
    uint32_t count = 1;            ///< Sprite: the operations it draws, this one and those after it
    float thickness = 0;           ///< stroke or outline width in device pixels, bounded
    int32_t top = 0, bottom = -1;  ///< the device rows it may touch; bottom < top: none
    /// Sprite: where its top left corner goes; Mask: the whole device pixel its path starts in.
    int32_t left = 0, y = 0;
    /// Sprite: a LeafSprite, Mask: a StrokeMask, both the context's; null: the band works the
    /// stamp out itself (the picture has made a budget's worth of new ones).
    const void* stamp = nullptr;
};

/// Prepares every operation of the picture at `scale` into `prepared` (made as long as the
/// picture's operations), its stamps looked up in, or made into, the context's stores. A frame
/// of the wind (`moving`) draws its strokes without masks and its leaves from sprites of its
/// own. The stores must be within a picture (StampStore::BeginPicture) for `workers` threads.
void PrepareOperations(const PassPicture& picture, double scale, DeviceSize size, bool moving,
                       RasterContext& context, int workers, std::vector<Prepared>& prepared);
