// SPDX-License-Identifier: GPL-3.0-or-later
// GIF encoding, which Qt's image writers do not offer: a 256-colour palette chosen by
// libimagequant, the picture remapped onto it with dithering, and giflib writing the file. An
// animation shares one palette over all its frames, so a colour never flickers from frame to
// frame.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>
#include <functional>

/// Writes image as a single-frame GIF to device, which must be open for writing. A GIF pixel is
/// either opaque or fully transparent: fully transparent pixels stay transparent, and every
/// other pixel is drawn on white first, where the tree's translucent leaves belong. Returns the
/// empty text on success, otherwise the reason in words (the caller adds the file name).
/// GIF dimensions are 16-bit, so sides above 65535 pixels are refused. A comment, when given,
/// is kept in a comment extension (the tree's recipe travels there).
QString WriteGif(const QImage& image, QIODevice& device, const QByteArray& comment = {});

/// One frame of an animation, asked for by its index (0 first); all frames have one size.
/// Asked for one at a time, so only one is held in memory, and the last frame is asked for
/// first (its colours choose the palette).
using GifFrameSource = std::function<QImage(int index)>;

/// Writes frameCount frames as an animated GIF that loops for ever, each shown for
/// delayCentiseconds (0 to 65535). Each frame after the first stores only the rectangle that
/// changed, and a pixel whose colour did not change keeps its palette entry, so still parts
/// stay still. Frames are prepared as WriteGif prepares its picture. Same results as WriteGif.
QString WriteGifAnimation(int frameCount, const GifFrameSource& frame, int delayCentiseconds,
                          QIODevice& device, const QByteArray& comment = {});
