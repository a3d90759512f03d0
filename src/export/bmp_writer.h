// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an opaque picture as a BMP file straight from the rasterised rows: the bytes Qt's BMP
// writer makes (24 bits a pixel, rows bottom up, the picture's resolution), with a text in the
// gap between the headers and the pixels (bmp_gap.h), written once instead of copied whole to
// make room for it.
#pragma once

#include <QByteArray>

#include "export/pixel_rows.h"

/// The BMP file of rows whose every pixel is opaque, keeping `gapText` (when not empty) between
/// its headers and its pixels. Empty when the rows are empty or too large for the format.
QByteArray OpaqueBmp(const PixelRows& rows, const QByteArray& gapText);
