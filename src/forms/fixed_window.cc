// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/fixed_window.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "app/title_only_frame.h"

void MakeFixedWindow(QDialog& window, QSize client) {
    AskForTitleOnly(window);
    window.setFixedSize(client);
    QWidget* owner = window.parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - client.width()) / 2,
                area.y() + (area.height() - client.height()) / 2);
}
