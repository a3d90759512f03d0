// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows show, in words, for the tests of the real program: a test cannot read the
// labels of a window on a virtual display, so the program can be asked to write them down.
#pragma once

/// When the environment variable SYLVANOR_SHOWN_TEXTS names a file, every window, dialog,
/// message box and menu appends the texts it shows to that file each time it is shown: a line
/// "window<TAB>class<TAB>title", then a line "objectName<TAB>class<TAB>text" for each label,
/// button, combo box item and menu entry in it. Without the variable nothing is watched.
void RecordShownTextsIfAsked();
