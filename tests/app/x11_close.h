// SPDX-License-Identifier: GPL-3.0-or-later
// Asking an X11 window to close as a window manager's close button would: the
// WM_DELETE_WINDOW message, which the program answers with its ordinary close handling.
#pragma once

#include <QByteArray>

/// Sends WM_DELETE_WINDOW to `window` on `display`. False when libX11 or the display cannot
/// be opened. libX11 is loaded at run time, so the tests link nothing of X11.
bool AskWindowToClose(const QByteArray& display, unsigned long window);
