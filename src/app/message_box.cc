// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/title_only_frame.h"

namespace {

/// The text as rich text in which the renderer's name is kept on one line, however the box
/// wraps the rest: a line broken after "sylvanor-" reads as two words. A text without it stays
/// plain.
QString KeepNamesWhole(const QString& text) {
    const QString name = QStringLiteral("sylvanor-render");
    if (!text.contains(name)) return text;
    QString html = text.toHtmlEscaped();
    html.replace(name, QStringLiteral("<span style=\"white-space:nowrap\">%1</span>").arg(name));
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

}  // namespace

QString MainCaption() { return QCoreApplication::translate("TForm1", "Sylvanor for MacOSX"); }

QMessageBox* NewMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                           QMessageBox::StandardButtons buttons, const QString& name) {
    auto* box = new QMessageBox(icon, MainCaption(), QString(), buttons, parent);
    AskForTitleOnly(*box);
    const QString shown = KeepNamesWhole(text);
    box->setTextFormat(shown == text ? Qt::PlainText : Qt::RichText);
    box->setText(shown);
    box->setObjectName(name);
    return box;
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    QPointer<QMessageBox> box = NewMessageBox(parent, icon, text, buttons);
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    delete box.data();
    return answer;
}
