// SPDX-License-Identifier: GPL-3.0-or-later
// The window's message boxes, all alike: titled with the main window's caption, whichever
// window they come from, with a title bar without buttons (see title_only_frame.h), and a
// program's name that never breaks at its hyphen ("sylvanor-render").
#pragma once

#include <QMessageBox>
#include <QString>

/// The main window's caption, "Sylvanor for MacOSX", the title of every message box.
QString MainCaption();

/// A message box over `parent`, not yet shown: exec() waits for the answer, open() does not.
/// `name` becomes its object name, for tests to find it.
QMessageBox* NewMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                           const QString& name = QString());

/// Shows a message box and waits until it is answered; returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
