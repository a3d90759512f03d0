// SPDX-License-Identifier: GPL-3.0-or-later
// The tree in the wind: a frame of one loop of sway, made from a finished pass's picture alone.
// Every branch turns about its base by a small angle and carries its children and leaves with
// it; nothing is worked out again and no random number is drawn, so the tree is the same tree
// in every frame and the generator goes on as if there had been no wind.
//
// The wind is a sum of three sines whose periods divide the loop (one loop, a half, a fifth):
// the slowest is the same for every branch, a little later the higher the branch sits, so the
// whole tree leans together and the lean runs up into the crown; the two quicker ones take their
// phases from the branch's own number (the index of its stroke), so neighbouring twigs flutter
// apart. The angle of a branch grows with its depth. Frame 0 and the frame one loop later are
// the same frame, so a loop of frames joins without a jump.
#pragma once

#include "render/pass_picture.h"

class RasterContext;

/// How strongly the tree sways: 0 is the still picture; the window's 弱い, 普通 and 強い are
/// 0.5, 1 and 2. Higher than kMostWind bends twigs through themselves.
constexpr double kMostWind = 4;

/// The frame at `phase` (the share of the loop gone by; any number, a whole loop adds nothing)
/// of the still picture swaying in a wind of `strength`. Strokes keep their widths and colours,
/// leaves their sizes; only places move. `frame` is overwritten and its memory reused. At
/// strength 0 the frame is the still picture, operation for operation. The lists a frame works
/// with are kept in the context (by default, the calling thread's) for the next frame.
void SwayFrame(const PassPicture& still, double strength, double phase, PassPicture& frame,
               RasterContext* context = nullptr);
