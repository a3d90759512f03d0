// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser (render/rasterise.h) in Qt's terms, as the window, the exporter and the renderer
// use it: the pixels are a QImage's, and what the exact coverage does not draw QPainter draws.
// RasterisePlain, one QPainter in one thread, stays as the plain reference.
#pragma once

#include <QImage>
#include <QSize>

#include "render/rasterise.h"

/// The picture's size in device pixels at a scale (RasterDeviceSize).
QSize RasterSize(const PassPicture& picture, double scale);

/// Rasterises the picture into image, ARGB32 premultiplied at RasterSize; image is reused when
/// it already has that size and format and nobody else shares its pixels, so a window drawing
/// pass after pass allocates no new bitmap. Returns false when the picture is empty or its
/// pixels cannot be allocated (image is then null), or when it was stopped (image is then
/// unfinished; see RasterOptions::stop). Without a fallback in the options, QPainter is it.
bool RasteriseInto(const PassPicture& picture, const RasterOptions& options, QImage& image);

/// The same as a fresh image; null when the picture is empty or cannot be allocated.
QImage Rasterise(const PassPicture& picture, const RasterOptions& options = {});

/// The plain replay: one painter, one path per stroke, one ellipse per leaf, one thread. The
/// reference the faster Rasterise is measured against.
QImage RasterisePlain(const PassPicture& picture, const RasterOptions& options = {});
