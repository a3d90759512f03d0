// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a pass's picture into pixels.
//
// Rasterise is what the window, the exporter and the renderer use: the picture is cut into
// horizontal bands that the processor's cores rasterise side by side, each band drawing only the
// operations that reach it. Strokes are drawn by the exact area of each pixel they cover
// (shape_coverage.h), blended here (coverage_blending.h); leaves and flowers are painted from
// sprites worked out the same way (leaf_sprites.h); anything else (an ellipse that is not a
// circle, an outline without width) QPainter draws. The pixels are no farther from the true
// coverage than QPainter's own antialiasing (the tests measure both against the operations drawn
// at sixteen times the size), and the same on every machine: they do not depend on how many bands
// (or cores) there are. RasterisePlain, one QPainter in one thread, stays as the plain reference.
#pragma once

#include <QImage>
#include <atomic>
#include <cstdint>
#include <optional>

#include "render/pass_picture.h"

/// What an image drawn picture after picture holds besides its background: the rows the last
/// picture drawn into it reached. A window showing frame after frame of the wind keeps one
/// beside its image, so that a frame clears only the rows the frame before it drew.
struct DrawnRows {
    QSize size;               ///< the image's size then; empty: nothing is known of the image
    uint32_t background = 0;  ///< the ARGB colour every other row was cleared to
    int top = 0, bottom = 0;  ///< rows top to bottom - 1 may hold more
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
    /// Whether repeated leaves are painted from sprites kept from picture to picture
    /// (leaf_sprites.h).
    bool leafStamps = true;
    /// When set, what the reused image holds from the last picture RasteriseInto drew into it
    /// with this same record: only the rows that picture reached are cleared, the others
    /// already holding the background. RasteriseInto brings it up to date. Nothing else may
    /// write into the image's pixels in between.
    DrawnRows* drawnRows = nullptr;
};

/// The picture's size in device pixels at a scale: each side times the scale, rounded up.
QSize RasterSize(const PassPicture& picture, double scale);

/// Rasterises the picture into image, ARGB32 premultiplied at RasterSize; image is reused when
/// it already has that size and format and nobody else shares its pixels, so a window drawing
/// pass after pass allocates no new bitmap. Returns false when the picture is empty or its
/// pixels cannot be allocated (image is then null), or when it was stopped (image is then
/// unfinished; see RasterOptions::stop).
bool RasteriseInto(const PassPicture& picture, const RasterOptions& options, QImage& image);

/// The same as a fresh image; null when the picture is empty or cannot be allocated.
QImage Rasterise(const PassPicture& picture, const RasterOptions& options = {});

/// The plain replay: one painter, one path per stroke, one ellipse per leaf, one thread. The
/// reference the faster Rasterise is measured against.
QImage RasterisePlain(const PassPicture& picture, const RasterOptions& options = {});
