// SPDX-License-Identifier: GPL-3.0-or-later
// Where the real program's window is on a virtual X display, as the desktop's own tools
// (xwininfo, xprop) see it. Running the program there is live_program.h's job.
#pragma once

#include <QRect>

/// Where a window is on the screen: its client area, and its outer rectangle with the frame
/// the window manager reports (_NET_FRAME_EXTENTS); without a window manager the two are the
/// same. Null when unknown.
struct WindowRects {
    QRect client;
    QRect outer;
    bool viewable = false;  ///< mapped, and so are its parents
};
WindowRects RectsOf(unsigned long window);
