// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen too small for it (a laptop's screen scaled two times holds 960 x 540):
// the window takes the screen's available area, and its content keeps the layout of the
// smallest window and scrolls, so every control can still be reached. On every screen that
// holds the smallest window nothing of this applies.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>

#include "app/main_window.h"
#include "app/restored_geometry.h"

namespace {

const QSize kSmallestOuter(kSmallestOuterWidth, kSmallestOuterHeight);

}  // namespace

QRect TForm1::AvailableArea(const QPoint& at) const {
    const QScreen* on = windowHandle() ? windowHandle()->screen() : QGuiApplication::screenAt(at);
    if (!on) on = QGuiApplication::primaryScreen();
    return on ? on->availableGeometry() : QRect(QPoint(0, 0), kSmallestOuter);
}

QSize TForm1::SmallestOuterSize() const {
    return kSmallestOuter.boundedTo(AvailableArea(pos()).size());
}

bool TForm1::ContentScrolls() const { return !Client->minimumSize().isNull(); }

void TForm1::FitContentToScreen() {
    // In a direction the screen is too small for, the content keeps the smallest window's
    // size, frame taken away; in the other it follows the window.
    const QSize frame = frameGeometry().size() - size();
    const QSize smallest = SmallestOuterSize();
    Client->setMinimumSize(
        smallest.width() < kSmallestOuterWidth ? kSmallestOuterWidth - frame.width() : 0,
        smallest.height() < kSmallestOuterHeight ? kSmallestOuterHeight - frame.height() : 0);
}

QRect TForm1::FrameOnScreen(const QRect& frame) const {
    // The most room there is, for a window that cannot have the room it needs.
    const QRect area = AvailableArea(frame.topLeft());
    if (area.width() >= kSmallestOuterWidth && area.height() >= kSmallestOuterHeight) return frame;
    return area;
}

void TForm1::FollowScreen() {
    // A control the keyboard reaches is scrolled into view, as Tab does in a scroll area.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && ContentScrolls() && Client->isAncestorOf(now))
            ClientScroll->ensureWidgetVisible(now, 8, 8);
    });
}

void TForm1::FollowScreenOf(QWindow* window) {
    // Moved to another screen, the window may fit where it did not, or the other way round.
    connect(window, &QWindow::screenChanged, this, [this] { FormResize(); });
}

QSize TForm1::ContentOuterSize() const {
    const QSize frame = frameGeometry().size() - size();
    return ContentScrolls() ? Client->size() + frame : frameGeometry().size();
}
