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
#include <vector>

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

/// Writes delays.size() frames as an animated GIF that loops for ever, frame k shown for
/// delays[k] hundredths of a second (0 to 65535). Each frame after the first stores only the
/// rectangle in which it differs from what a viewer shows before it, and a pixel whose colour
/// did not change keeps its palette entry, so still parts stay still. Where a frame uncovers
/// pixels (they turn transparent), the frame before it is disposed of to the background over
/// them, so every frame a viewer shows, transparency included, is the frame given; so is the
/// first after the last as the loop goes on. Frames are prepared as WriteGif prepares its
/// picture. The palette is chosen from the last frame, as the last frame of a tree growing or
/// in the wind shows every colour the others do; a colour it lacks is drawn with the nearest it
/// has. Where the last frame covers every pixel, the entry after its colours stands for the
/// others' transparent pixels (when its colours fill all 256 entries, there is none and they
/// are drawn opaque). Same results as WriteGif.
QString WriteGifAnimation(const GifFrameSource& frame, const std::vector<int>& delays,
                          QIODevice& device, const QByteArray& comment = {});

/// The same with frameCount frames, each shown for delayCentiseconds.
QString WriteGifAnimation(int frameCount, const GifFrameSource& frame, int delayCentiseconds,
                          QIODevice& device, const QByteArray& comment = {});

/// A GIF keeps each frame's delay in whole hundredths of a second. The delays of frameCount
/// frames at framesPerSecond, spread so that the loop lasts frameCount / framesPerSecond to
/// within half a hundredth: at 30 frames a second, 3, 4 and 3 hundredths in turn. Viewers show
/// a delay under 2 hundredths far slower than asked, so a rate above kMostGifFramesPerSecond
/// cannot be shown.
std::vector<int> DelaysForRate(int frameCount, double framesPerSecond);

/// The most frames a second a GIF shows as asked: every delay at least 2 hundredths.
inline constexpr double kMostGifFramesPerSecond = 50;
