// SPDX-License-Identifier: GPL-3.0-or-later
// A small picture that reports a click, for the panel's icon. Reached by the keyboard it takes
// Space and Enter as a click, and a screen reader knows it as a button.
#pragma once

#include <QLabel>

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

    /// What a click does, for the keyboard and for a screen reader's press.
    void Click();

signals:
    /// A left-button press and release inside the picture.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed = false;
};
