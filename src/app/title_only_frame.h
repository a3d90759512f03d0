// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the windows that have a fixed size and only wait for an answer (the save/load
// window, the naming dialog, the message boxes): a title bar without minimise and maximise
// buttons. A minimised modal window would hide the main window with it and leave nothing on
// the screen to come back to.
#pragma once

class QString;
class QWidget;

/// Asks the window manager for a title bar without buttons, a close button where it insists
/// on one. Most window managers take that from the window's hints; Openbox lets no hint remove
/// its buttons and is told by the window's type instead (a window of a menu's type has none).
/// Must be called before the window is shown.
void AskForTitleOnly(QWidget& window);

/// The name the running X11 window manager gives itself ("Openbox"), or the empty text where
/// there is none or the window system is not X11.
QString WindowManagerName();
