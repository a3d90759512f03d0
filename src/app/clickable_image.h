// SPDX-License-Identifier: GPL-3.0-or-later
// A small picture that reports a click, for the panel's icon.
#pragma once

#include <QLabel>

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

signals:
    /// A left-button press and release inside the picture.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed = false;
};
