// Turning a pass's picture into pixels.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

#include "render/pass_picture.h"

struct RasterOptions {
    /// Device pixels per picture pixel: 2 draws the same tree twice as large and as sharp
    /// (strokes, leaves and coordinates scaled, nothing resampled). Must be above 0.
    double scale = 1;
    /// Replaces the colour the pass cleared to; 0 gives a transparent background.
    std::optional<uint32_t> background;
};

/// The picture's size in device pixels at a scale: each side times the scale, rounded up.
QSize RasterSize(const PassPicture& picture, double scale);

/// Rasterises the picture: ARGB32 premultiplied, RasterSize pixels, antialiased, round or flat
/// caps, every colour with its own alpha. Gives a null image when the picture is empty or the
/// pixels cannot be allocated; the caller says so.
QImage Rasterise(const PassPicture& picture, const RasterOptions& options = {});
