// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the small windows opened from the main window.
#pragma once

#include <QSize>

class QDialog;

/// Fixes the client area at `client`, asks the window manager for a title bar without
/// buttons, and places the window at the centre of its screen (not of its owner).
void MakeFixedWindow(QDialog& window, QSize client);
