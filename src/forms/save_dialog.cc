// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

std::function<bool(TSaveDialog&, QWidget*)> TSaveDialog::Prompt = &TSaveDialog::AskWithFileDialog;

bool TSaveDialog::Execute(QWidget* parent) {
    const QString before = FileName;
    if (!Prompt || !Prompt(*this, parent)) {
        FileName = before;
        return false;
    }
    if (FileName.isEmpty()) {
        FileName = before;
        return false;
    }
    // A name typed without an extension takes the default one, whoever asked for it.
    if (QFileInfo(FileName).suffix().isEmpty() && !DefaultExt.isEmpty())
        FileName += QLatin1Char('.') + DefaultExt;
    return true;
}

bool TSaveDialog::AskWithFileDialog(TSaveDialog& dialog, QWidget* parent) {
    QFileDialog files(parent);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setDefaultSuffix(dialog.DefaultExt);
    // A full path from an earlier save in the same opening brings its folder back with it.
    const QFileInfo proposed(dialog.FileName);
    if (proposed.isAbsolute()) {
        files.setDirectory(proposed.absolutePath());
        files.selectFile(proposed.fileName());
    } else {
        files.selectFile(dialog.FileName);
    }
    if (files.exec() != QDialog::Accepted) return false;
    const QStringList chosen = files.selectedFiles();
    if (chosen.isEmpty()) return false;
    dialog.FileName = chosen.first();
    return true;
}
