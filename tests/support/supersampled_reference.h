// SPDX-License-Identifier: GPL-3.0-or-later
// The picture a rasteriser is measured against: the same operations drawn by QPainter at many
// times the size and box-filtered back down, so each pixel holds (to 1/256 of a pixel) the share
// of it each shape covers. Drawn in strips, so a large picture needs little memory.
#pragma once

#include <QImage>

#include "render/pass_picture.h"
#include "render/qt/image_raster.h"

/// The picture at options.scale (and background), drawn by QPainter at `factor` times that and
/// averaged over each factor x factor block of pixels (premultiplied channels, rounded).
QImage SupersampledReference(const PassPicture& picture, const RasterOptions& options,
                             int factor = 16);

/// How far a picture is from a reference of the same size, over every channel of every pixel
/// (alpha included, premultiplied values).
struct RasterError {
    double mean = 0;  ///< mean absolute difference
    int p999 = 0;     ///< the 99.9th percentile of the absolute differences
};
RasterError ErrorAgainst(const QImage& image, const QImage& reference);
