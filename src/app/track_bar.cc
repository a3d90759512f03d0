// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/track_bar.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

#include "tree/extended.h"

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    position_ = value();
    // A whole-step move (a drag, a key, setValue) makes the position that whole number.
    connect(this, &QSlider::valueChanged, this, [this](int v) {
        if (position_ == v) return;
        position_ = v;
        emit positionChanged();
    });
    // A change of the range may move the handle; the position follows it.
    connect(this, &QSlider::rangeChanged, this, [this] { setPosition(position_); });
}

void TrackBar::setPosition(Extended p) {
    if (IsNaN(p) || p < minimum()) p = minimum();
    if (p > maximum()) p = maximum();
    if (p == position_) return;
    position_ = p;
    {
        // The handle shows the nearest whole step; that is no change of the position.
        const QSignalBlocker quiet(this);
        setValue(static_cast<int>(Round(p)));
    }
    emit positionChanged();
}

void TrackBar::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (!hasFocus()) return;
    // The style draws a bar the same with and without the focus; the keyboard's place must show.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Only the keyboard gives a bar the focus, so it is always the keyboard's focus to show.
    option.state |= QStyle::State_KeyboardFocusChange;
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
