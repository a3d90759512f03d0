// SPDX-License-Identifier: GPL-3.0-or-later
// A thin bar along the tree's lower edge that fills as long work aside comes on, and is gone
// when there is none. It lies below the tree image, not over it, so that its repaints never
// repaint the tree (each paint of which runs a pass).
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class BusyBar : public QWidget {
    Q_OBJECT
public:
    explicit BusyBar(QWidget* parent = nullptr);

    /// Shows the bar and reads the share done (0 to 1) a few times a second from `share`; an
    /// empty function hides it.
    void Follow(std::function<double()> share);
    /// The share shown now.
    double share() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<double()> source;
    QTimer poll;
    double shown = 0;
};
