// SPDX-License-Identifier: GPL-3.0-or-later
// A sprite sheet: the frames of an animation side by side in one picture, as games read them.
#pragma once

#include <QImage>
#include <functional>

/// Frame `index` (0 first) of an animation; every frame has one size.
using SpriteFrame = std::function<QImage(int index)>;

/// Lays columns x rows frames out row by row, frame 0 in the top left corner, each cell exactly
/// the frame's pixels (transparency kept), with nothing between cells. Only one frame is held
/// at a time besides the sheet. Null when a frame or the sheet's pixels cannot be had.
QImage SpriteSheet(int columns, int rows, const SpriteFrame& frame);
