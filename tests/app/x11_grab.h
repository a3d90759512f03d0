// SPDX-License-Identifier: GPL-3.0-or-later
// Reading pixels straight off an X11 screen: far quicker than a screenshot tool, so a test can
// watch a control change within milliseconds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

/// The pixels of `area` of the root window of `display`; null when libX11 or the display
/// cannot be opened. libX11 is loaded at run time, so the tests link nothing of X11.
QImage GrabScreen(const QByteArray& display, const QRect& area);
