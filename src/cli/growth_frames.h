// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a growing tree. The whole tree is worked out once, and frame k shows the
// operations of levels 0 to k of that one picture, so every frame is exactly part of the last:
// nothing moves between frames, and no second pass can draw a different tree.
#pragma once

#include "render/pass_picture.h"

/// How many levels the picture holds: its deepest operation's level plus one; 1 for a picture
/// with nothing drawn (it still makes one frame).
int LevelCount(const PassPicture& picture);

/// The picture once levels 0 to last are drawn, made in `part` (whose memory is reused): the
/// same size and background, the operations of those levels in their drawing order, deeper ones
/// left out.
void UpToLevel(const PassPicture& picture, int last, PassPicture& part);
