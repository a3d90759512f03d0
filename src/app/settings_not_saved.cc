// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_not_saved.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "app/failure_text.h"
#include "app/message_box.h"

void TellSettingsNotSaved(QWidget* parent, UnsavedSettings what, const QString& file,
                          const WriteFailure& failure) {
    // Any `what` other than Window gets the tree-names sentence; the file and the reason follow
    // after a blank line.
    const QString text =
        (what == UnsavedSettings::Window
             ? QCoreApplication::translate("SettingsNotSaved", "今回の設定を保存できませんでした。")
             : QCoreApplication::translate("SettingsNotSaved",
                                           "木の名前の変更を保存できませんでした。")) +
        QStringLiteral("\n\n") +
        QCoreApplication::translate(
            "SettingsNotSaved",
            "ファイル：%1\n理由：%2\n\n前に保存した内容はそのまま残っています。")
            .arg(file, FailureText::Write(failure));
    QPointer<QMessageBox> box = NewMessageBox(parent, QMessageBox::Critical, text, QMessageBox::Ok,
                                              QStringLiteral("SettingsNotSaved"));
    box->exec();
    // The QPointer turns null if the box was destroyed while exec ran, and deleting null does
    // nothing, so the box is freed only if it still exists.
    delete box.data();
}
