// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of an animation made one ahead: while the encoder takes frame k (a GIF's colours,
// a sprite sheet's cell), frame k + 1 is rasterised on a thread of its own. Every frame is made
// on that one thread, so what the rasteriser keeps for a thread serves them all.
#pragma once

#include <QImage>
#include <functional>

#include "cli/in_order_worker.h"

class FramesAhead {
public:
    /// count frames, 0 to count - 1, each made by make (on the worker's thread).
    FramesAhead(int count, std::function<QImage(int index)> make);

    /// Frame index, made ahead when it was the one after the last asked for; then starts making
    /// the one after it.
    QImage operator()(int index);

private:
    void Start(int index);

    int count;
    std::function<QImage(int)> make;
    int aheadIndex = -1;  ///< the frame being made, or made, ahead; -1 none
    QImage ahead;
    /// Last, so that it is gone, and its work with it, before what the work uses.
    InOrderWorker worker;
};
