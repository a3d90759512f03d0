// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/busy_bar.h"

#include <QPainter>
#include <QPalette>

BusyBar::BusyBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BusyBar"));
    // It paints every pixel it covers, so nothing behind it is repainted with it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    // The timer reads `source` every 100 ms and repaints only when the share it reads differs from
    // the one last shown, so a share that stays still costs no paint.
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, [this] {
        if (!source) return;
        const double now = source();
        if (now != shown) {
            shown = now;
            update();
        }
    });
}

void BusyBar::Follow(std::function<double()> share) {
    source = std::move(share);
    // Starting at 0 keeps a new source from opening at the share left by the previous one.
    shown = 0;
    if (source) {
        poll.start();
        show();
        raise();
    } else {
        poll.stop();
        hide();
    }
    update();
}

void BusyBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // For a width of 300 and a share of 0.4, `done` is 120: columns 0 to 119 take the highlight
    // colour and the other 180 take Mid. Clamping keeps a share outside 0 to 1 from filling past
    // either end.
    const int done = static_cast<int>(width() * std::clamp(shown, 0.0, 1.0));
    painter.fillRect(0, 0, done, height(), palette().color(QPalette::Highlight));
    painter.fillRect(done, 0, width() - done, height(), palette().color(QPalette::Mid));
}
