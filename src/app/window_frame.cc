// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: the outer size the store keeps and the start-up asks for, which a window
// manager's frame makes larger than the client until it is known.
#include <QMoveEvent>
#include <algorithm>

#include "app/main_window.h"
#include "app/restored_geometry.h"

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    AdjustForFrame();
}

void TForm1::AdjustForFrame() {
    // A window manager tells the frame only once the window is up. The stored size is the
    // outer size, so the client is made smaller by the frame once, or the window would grow
    // by its frame at every run.
    if (frameAdjustPending && frameGeometry().size() != size()) {
        frameAdjustPending = false;
        SetOuterSize(std::max(outerSizeAsked.width(), SmallestOuterSize().width()),
                     std::max(outerSizeAsked.height(), SmallestOuterSize().height()));
    }
}

int TForm1::OuterWidth() const { return frameGeometry().width(); }
int TForm1::OuterHeight() const { return frameGeometry().height(); }

void TForm1::SetOuterSize(int w, int h) {
    const QSize frame = frameGeometry().size() - size();
    resize(std::max(w - frame.width(), 0), std::max(h - frame.height(), 0));
}
