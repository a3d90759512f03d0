// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_not_saved.h"

#include <QMessageBox>
#include <QWidget>

void TellSettingsNotSaved(QWidget* parent, UnsavedSettings what, const QString& file,
                          const QString& reason) {
    const QString text =
        (what == UnsavedSettings::Window
             ? QStringLiteral("今回の設定を保存できませんでした。")
             : QStringLiteral("木の名前の変更を保存できませんでした。")) +
        QStringLiteral("\n\nファイル：%1\n理由：%2\n\n前に保存した内容はそのまま残っています。")
            .arg(file, reason);
    QMessageBox box(QMessageBox::Critical, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("SettingsNotSaved"));
    box.exec();
}
