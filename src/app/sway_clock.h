// SPDX-License-Identifier: GPL-3.0-or-later
// The wind's clock for the window: ticks at the screen's refresh rate while the wind is on and
// the window can be seen, and says how far through its loop the wind is. It stops by itself
// while the window is hidden or minimised, and the wind takes up where it stopped.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class SwayClock : public QObject {
    Q_OBJECT
public:
    /// 弱い, 普通, 強い: a stronger wind bends more and blows faster.
    enum class Strength { Weak, Normal, Strong };

    /// Follows `window`: the clock runs only while it is on and the window is shown and not
    /// minimised.
    explicit SwayClock(QWidget& window);

    void SetOn(bool on);
    bool On() const { return on_; }
    void SetStrength(Strength strength);
    Strength strength() const { return strength_; }

    /// The wind's strength for the frame (see render/sway_frame.h): 0.5, 1 or 2.
    double WindStrength() const;
    /// How many loops the wind has gone through; the frame needs only the fraction.
    double Phase() const;
    /// Whether the clock ticks now.
    bool Running() const { return timer.isActive(); }

signals:
    /// A frame is due.
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Starts or stops the timer as the switch and the window's visibility say.
    void Follow();
    /// Seconds one loop of this strength's wind lasts.
    double LoopSeconds() const;

    QWidget& window;
    QTimer timer;
    QElapsedTimer sinceStart;  ///< running while the timer runs
    double loopsBefore = 0;    ///< loops gone by until sinceStart was last started
    bool on_ = false;
    Strength strength_ = Strength::Normal;
};
