// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/fixed_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/title_only_frame.h"

namespace {

void Centre(QDialog& window, QSize client) {
    QWidget* owner = window.parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - client.width()) / 2,
                area.y() + (area.height() - client.height()) / 2);
}

/// How much room a label has: up to its nearest sibling to the right on its line, or the edge
/// of its parent.
int RoomOf(const QWidget* label) {
    const QRect at = label->geometry();
    int right = label->parentWidget()->width();
    for (const QWidget* other : label->parentWidget()->findChildren<QWidget*>(
             Qt::FindDirectChildrenOnly)) {
        const QRect g = other->geometry();
        if (other == label || other->isHidden() || g.left() <= at.left()) continue;
        if (g.top() < at.bottom() && g.bottom() > at.top()) right = std::min(right, g.left());
    }
    return right - at.left();
}

/// The factor by which a control's place must grow to hold its text, 1 where it holds it.
double GrowthFor(const QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    double need = 1;
    const auto atLeast = [&need](double wanted, int has) {
        if (has > 0) need = std::max(need, wanted / has);
    };
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // A rounded button's sheet pads its text by 10 pixels a side within a border.
        const int padding = button->styleSheet().isEmpty() ? 10 : 22;
        atLeast(metrics.horizontalAdvance(button->text()) + padding, w->width());
        atLeast(metrics.height() + 2, w->height());
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        atLeast(label->sizeHint().width(), RoomOf(label));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            atLeast(metrics.horizontalAdvance(combo->itemText(i)) + 28, w->width());
        atLeast(metrics.height() + 4, w->height());
    } else if (qobject_cast<const QLineEdit*>(w)) {
        atLeast(metrics.height() + 4, w->height());
    }
    return need;
}

}  // namespace

void MakeFixedWindow(QDialog& window, QSize client) {
    AskForTitleOnly(window);
    window.setFixedSize(client);
    Centre(window, client);
}

void GrowToHoldTexts(QDialog& window) {
    // The designed controls carry names; the parts Qt makes inside them do not.
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->isWindow()) controls << w;
    double factor = 1;
    for (const QWidget* w : controls) factor = std::max(factor, GrowthFor(w));
    if (factor == 1) return;
    // Every place and size alike, so the design keeps its proportions.
    const auto grown = [factor](int v) { return static_cast<int>(std::ceil(v * factor)); };
    for (QWidget* w : controls) {
        const QRect g = w->geometry();
        w->setGeometry(grown(g.x()), grown(g.y()), grown(g.width()), grown(g.height()));
    }
    const QSize client(grown(window.width()), grown(window.height()));
    window.setFixedSize(client);
    Centre(window, client);
}
