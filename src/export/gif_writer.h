// GIF encoding, which Qt's image writers do not offer: a 256-colour palette chosen by
// libimagequant, the picture remapped onto it with dithering, and giflib writing the file.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

/// Writes image as a single-frame GIF to device, which must be open for writing. The picture
/// is drawn on white first, since a GIF pixel is either opaque or fully transparent and the
/// tree's translucent leaves belong on the white of the pass's background. Returns the empty
/// text on success, otherwise the reason in words (the caller adds the file name).
/// GIF dimensions are 16-bit, so sides above 65535 pixels are refused.
QString WriteGif(const QImage& image, QIODevice& device);
