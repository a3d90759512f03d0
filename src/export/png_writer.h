// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a PNG file straight from the rasterised rows, on every core.
//
// The picture is cut into stripes of rows. Each stripe is turned into PNG's own layout (RGB, or
// RGBA unpremultiplied as Qt unpremultiplies), filtered and deflated on its own, and flushed to
// a byte boundary: the stripes joined are one zlib stream, whose checksum is combined from
// theirs. Stripes are cut by the picture's size alone, so a picture gives the same
// bytes whatever the number of cores. Only a stripe at a time per core is held besides the
// compressed bytes: no copy of the picture is made.
//
// Everything before the pixels (the header, the resolution, the recipe's text chunk) is written
// by libpng exactly as Qt's PNG writer writes it, so the files differ from Qt's only in how
// their pixels are compressed.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/pixel_rows.h"

/// How the pixels are compressed; the defaults are the ones the files are written with.
struct PngCompression {
    /// zlib's level, 1 to 9. Rows are matched only as runs (Z_RLE), where the level changes little.
    int level = 1;
    /// Each row's filter: -1 chooses per row the one whose bytes sum smallest (as libpng does),
    /// 0 to 4 one filter for every row.
    int filter = -1;
};

/// Encodes the rows as a PNG file: RGB when every pixel is opaque, RGBA otherwise, with the
/// rows' resolution and, when `text` is not empty, a text chunk under `key` (zTXt for a Latin-1
/// text of 40 characters or more, as Qt writes it). Returns the empty text on success, otherwise
/// the reason in words; a stripe that cannot be had from memory throws std::bad_alloc.
QString EncodePng(const PixelRows& rows, const char* key, const QString& text, QByteArray& png,
                  const PngCompression& compression = {});
