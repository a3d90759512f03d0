// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a pass's picture into pixels.
//
// The picture is cut into horizontal bands that the processor's cores rasterise side by side,
// each band drawing only the operations that reach it. Strokes are drawn by the exact area of
// each pixel they cover (shape_coverage.h), blended here (coverage_blending.h); leaves and
// flowers are painted from sprites worked out the same way (leaf_sprites.h). The pixels are no
// farther from the true coverage than QPainter's own antialiasing (the tests measure both against
// the operations drawn at sixteen times the size), and the same on every machine: they do not
// depend on how many bands (or cores) there are. What the exact coverage does not draw (an
// ellipse that is not a circle, a stroke or an outline without width) is left to a painter the
// caller hands in: the desktop's is QPainter (render/qt/image_raster.h), which also wraps a
// QImage around these plain pixels. Nothing here needs Qt.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/pass_picture.h"
#include "render/pixel_buffer.h"

class RasterContext;

/// What an image drawn picture after picture holds besides its background: the rows the last
/// picture drawn into it reached. A window showing frame after frame of the wind keeps one
/// beside its image, so that a frame clears only the rows the frame before it drew.
struct DrawnRows {
    DeviceSize size;          ///< the image's size then; empty: nothing is known of the image
    uint32_t background = 0;  ///< the ARGB colour every other row was cleared to
    int top = 0, bottom = 0;  ///< rows top to bottom - 1 may hold more
};

/// Paints, within one band of rows, what the rasteriser's own coverage does not draw.
class BandFallback {
public:
    virtual ~BandFallback() = default;
    /// Paints the operation onto the band's rows alone, a stroke or an outline `thickness`
    /// device pixels wide (bounded where the rasteriser bounds it).
    virtual void Paint(const DrawOperation& op, double thickness) = 0;
};

/// Makes the painter of a band, when the band first meets an operation it leaves to one.
class FallbackPainting {
public:
    virtual ~FallbackPainting() = default;
    /// A painter for rows top to bottom - 1 of target, drawing the picture's operations at scale.
    virtual std::unique_ptr<BandFallback> ForBand(const PixelBuffer& target, int top, int bottom,
                                                  const PassPicture& picture,
                                                  double scale) const = 0;
};

struct RasterOptions {
    /// Device pixels per picture pixel: 2 draws the same tree twice as large and as sharp
    /// (strokes, leaves and coordinates scaled, nothing resampled). Must be above 0.
    double scale = 1;
    /// Replaces the colour the pass cleared to; 0 gives a transparent background.
    std::optional<uint32_t> background;
    /// How many bands Rasterise cuts the picture into; 0: one for each core. The pixels are the
    /// same whatever the count (the tests check it).
    int bands = 0;
    /// When set and it turns true, rasterising stops early and the result is not to be used:
    /// for a picture nobody will see any more.
    const std::atomic<bool>* stop = nullptr;
    /// A frame of the tree in the wind, whose strokes are new in every frame and gone at the
    /// next: no masks are made for them (the ones a still tree needs are not crowded out by ones
    /// never used again), and curves, caps and joins are cut as kMovingFlattening says instead of
    /// kStillFlattening, which makes each stroke quicker to cover.
    bool moving = false;
    /// When set, what the reused image holds from the last picture RasteriseInto drew into it
    /// with this same record: only the rows that picture reached are cleared, the others
    /// already holding the background. RasteriseInto brings it up to date. Nothing else may
    /// write into the image's pixels in between.
    DrawnRows* drawnRows = nullptr;
    /// Paints what the exact coverage does not draw; without one, that is left out.
    const FallbackPainting* fallback = nullptr;
    /// What is kept from picture to picture (raster_context.h); null: the calling thread's own.
    /// One picture at a time may use a context.
    RasterContext* context = nullptr;
};

/// The picture's size in device pixels at a scale: each side times the scale, rounded up; empty
/// when a side would be below 1 or beyond what an int holds.
DeviceSize RasterDeviceSize(const PassPicture& picture, double scale);

/// Rasterises the picture into target, which is RasterDeviceSize large. Returns false when the
/// picture is empty or the target is not of its size, or when it was stopped (the pixels are
/// then unfinished; see RasterOptions::stop).
bool RasteriseInto(const PassPicture& picture, const RasterOptions& options,
                   const PixelBuffer& target);
