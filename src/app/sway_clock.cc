// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sway_clock.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

/// How far the branches turn and how long one loop of the wind takes, for each strength: a
/// stronger wind turns them further and comes round sooner.
struct WindOf {
    double strength;
    double loopSeconds;
};
constexpr WindOf kWinds[] = {{0.5, 4}, {1, 3}, {2, 2}};  // Weak, Normal, Strong

}  // namespace

SwayClock::SwayClock(QWidget& window) : QObject(&window), window(window) {
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &SwayClock::tick);
    window.installEventFilter(this);
}

void SwayClock::SetOn(bool on) {
    on_ = on;
    Follow();
}

void SwayClock::SetStrength(Strength strength) {
    // The loop's length changes with the strength: the wind goes on from where it is.
    loopsBefore = Phase();
    if (sinceStart.isValid()) sinceStart.restart();
    strength_ = strength;
}

double SwayClock::WindStrength() const { return kWinds[static_cast<int>(strength_)].strength; }

double SwayClock::LoopSeconds() const { return kWinds[static_cast<int>(strength_)].loopSeconds; }

double SwayClock::Phase() const {
    if (!timer.isActive() || !sinceStart.isValid()) return loopsBefore;
    return loopsBefore + sinceStart.elapsed() / 1000.0 / LoopSeconds();
}

bool SwayClock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                               event->type() == QEvent::WindowStateChange))
        Follow();
    return QObject::eventFilter(watched, event);
}

void SwayClock::Follow() {
    const bool run = on_ && window.isVisible() && !window.isMinimized();
    if (run == timer.isActive()) return;
    if (run) {
        // A tick for every frame the screen shows; a tick that comes while a frame is still
        // being made asks for none (see WindFrames).
        const QScreen* screen = window.screen();
        const double hertz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
        timer.start(std::clamp(static_cast<int>(std::lround(1000 / hertz)), 4, 100));
        sinceStart.start();
    } else {
        loopsBefore = Phase();
        timer.stop();
    }
}
