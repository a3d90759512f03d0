// SPDX-License-Identifier: GPL-3.0-or-later
// The file-save dialog of the save/load window: a proposed name and a default extension going
// in, the chosen full path coming out.
#pragma once

#include <QString>
#include <functional>

class QWidget;

class TSaveDialog {
public:
    /// Added by the dialog to a name typed without an extension; no dot ("jpg").
    QString DefaultExt;
    /// The name proposed on showing, and after a confirmed Execute the chosen full path. A name
    /// without a folder is proposed in the dialog's own starting folder.
    QString FileName;

    /// Asks for a file name modally over `parent`. True when the user confirmed a name, and
    /// FileName then holds it; false on cancel, with FileName left as it was.
    bool Execute(QWidget* parent);

    /// What Execute runs to ask. The default shows a QFileDialog in save mode (no filter list,
    /// no title, asking before it replaces an existing file). Replaceable so that tests answer
    /// without a person: the function sees DefaultExt and FileName as proposed, sets FileName to
    /// the answer and returns true, or returns false for a cancel.
    static std::function<bool(TSaveDialog& dialog, QWidget* parent)> Prompt;

    /// The QFileDialog prompt, for restoring Prompt after a replacement.
    static bool AskWithFileDialog(TSaveDialog& dialog, QWidget* parent);
};
