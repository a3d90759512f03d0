// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal track bar whose position is a real number: the program may put any value into it
// (a stored 0.8734 puts the rate's bar at 873.4, a thickness of 20.5 stays 20.5) and reads back
// exactly what it put, while a drag moves it in whole steps. Loading a value and closing thus
// never change it. Putting in a value outside the range moves the bar to the nearer end; the
// bar signals only when its position really changes.
#pragma once

#include <QSlider>

#include "tree/extended.h"

class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    /// The exact position; the handle shows it rounded.
    Extended position() const { return position_; }
    /// Moves the bar to `p`, held to the range (not-a-number counts as the low end); raises
    /// positionChanged only when the position changes.
    void setPosition(Extended p);

protected:
    /// With the keyboard's focus, a frame around the bar shows where it is.
    void paintEvent(QPaintEvent* event) override;

signals:
    /// The position changed: moved by the user, by setValue or by setPosition.
    void positionChanged();

private:
    Extended position_ = 0;
};
