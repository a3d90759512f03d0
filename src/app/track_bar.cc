// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/track_bar.h"

#include <QSignalBlocker>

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
