// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows show, in words, for the tests of the real program: a test cannot read the
// labels of a window on a virtual display, so the program can be asked to write them down.
#pragma once

/// When the environment variable SYLVANOR_SHOWN_TEXTS names a file, every window, dialog,
/// message box and menu appends the texts it shows to that file each time it is shown, and
/// once more a second later (a file dialog lists its folder in its own time): a line
/// "window<TAB>class<TAB>title", then a line "objectName<TAB>class<TAB>text" for each label,
/// button, combo box item, menu entry, column heading and cell of a list in it. And whenever
/// the keyboard's focus moves, a line "focus<TAB>objectName<TAB>x,y,w,h": where the focused
/// control is on the screen, in the screen's own pixels, once the window has scrolled it into
/// view. Without the variable nothing is watched.
void RecordShownTextsIfAsked();
