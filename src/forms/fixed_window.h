// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the small windows opened from the main window.
#pragma once

#include <QSize>

class QDialog;

/// Fixes the client area at `client`, asks the window manager for a title bar without
/// buttons, and places the window at the centre of its screen (not of its owner).
void MakeFixedWindow(QDialog& window, QSize client);

/// Where the window's texts do not fit the places its design gives them (a large application
/// font, a bold one), makes the whole window larger, every place and size by the same factor,
/// until they do, and centres it again. At the font the design was made for nothing changes.
/// Called once every text is in place.
void GrowToHoldTexts(QDialog& window);
