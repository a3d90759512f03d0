// SPDX-License-Identifier: GPL-3.0-or-later
// How large a picture the renderer makes. A picture of 16384 x 16384 pixels already takes a
// gigabyte before any encoder copies it, and the encoders copy it more than once; beyond the
// caps the memory a run needs is out of any proportion to what a tree picture is for.
#pragma once

#include <QString>
#include <QtGlobal>

/// The longest side of any picture, in pixels: the tree's own picture, and a raster after
/// --scale and --sheet.
constexpr int kMaxPictureSide = 16384;
/// The most pixels of a raster picture (8192 x 8192, 256 MB as ARGB).
constexpr qint64 kMaxPicturePixels = qint64(8192) * 8192;

/// Empty when a raster of width x height pixels is within the caps, else why not, in words
/// ("24000 x 12060 pixels; the most is ...").
QString RasterSizeProblem(qint64 width, qint64 height);

/// The longest side of a drawing of vectors (SVG, PDF): the largest picture at the largest
/// scale. A sheet of such pictures is held to it too.
constexpr qint64 kMaxVectorSide = qint64(kMaxPictureSide) * kMaxPictureSide;

/// Empty when a drawing of vectors of width x height is within the cap, else why not.
QString VectorSizeProblem(qint64 width, qint64 height);
