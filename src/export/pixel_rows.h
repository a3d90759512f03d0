// SPDX-License-Identifier: GPL-3.0-or-later
// What the image encoders read: the rasterised picture's rows as they lie in memory, premultiplied
// ARGB32 (one 32-bit word a pixel, alpha in the top byte), each row `stride` bytes after the one
// above it. The encoders take the pixels from here, so no picture is copied or converted whole on
// its way to a file.
#pragma once

#include <QImage>
#include <cstdint>

struct PixelRows {
    const uchar* bits = nullptr;
    qsizetype stride = 0;  ///< bytes from one row to the next
    int width = 0, height = 0;
    /// The resolution a file states, in dots per metre (0: none), as the picture carries it.
    int dotsPerMeterX = 0, dotsPerMeterY = 0;

    const uint32_t* Row(int y) const {
        return reinterpret_cast<const uint32_t*>(bits + static_cast<qsizetype>(y) * stride);
    }
    bool IsEmpty() const { return !bits || width <= 0 || height <= 0; }
};

/// Whether every pixel's alpha is 255; looked at on every core.
bool AllOpaque(const PixelRows& rows);

/// The rows of an image in QImage::Format_ARGB32_Premultiplied (or of any 32-bit format without
/// alpha, whose top byte is then 255); empty rows for any other image. The image must outlive them.
inline PixelRows RowsOf(const QImage& image) {
    const QImage::Format f = image.format();
    if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32) return {};
    return PixelRows{image.constBits(), image.bytesPerLine(),  image.width(),
                     image.height(),    image.dotsPerMeterX(), image.dotsPerMeterY()};
}
