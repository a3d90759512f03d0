// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/frames_ahead.h"

#include <utility>

FramesAhead::FramesAhead(int count, std::function<QImage(int)> make)
    : count(count), make(std::move(make)) {}

void FramesAhead::Start(int index) {
    aheadIndex = index;
    worker.Hand([this, index] {
        ahead = make(index);
        return QString();
    });
}

// With count 3, asking 0, 1, 2 in turn: 0 is made on asking, 1 and 2 were started ahead by the
// calls before, and after 2 nothing more starts.
QImage FramesAhead::operator()(int index) {
    if (aheadIndex != index) {
        worker.Finish();  // a frame made ahead for nothing
        Start(index);
    }
    worker.Finish();
    QImage frame = std::exchange(ahead, QImage());
    aheadIndex = -1;
    if (index + 1 < count) Start(index + 1);
    return frame;
}
