// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/rounded_button.h"

#include <QPushButton>

namespace {

// A radius takes effect only with a border of the sheet's own, so the sheet draws the whole
// button, pressed and focused looks included, from the palette.
QString RoundedStyle() {
    const QString r = QString::number(kCornerRadius);
    return QStringLiteral(
               "QPushButton { border: 1px solid palette(dark); border-radius: %1px;"
               " background-color: palette(button); color: palette(button-text);"
               " padding: 0px 10px; }"
               "QPushButton:hover { background-color: palette(light); }"
               "QPushButton:pressed { background-color: palette(mid); }"
               "QPushButton:focus { border: 2px solid palette(highlight); }"
               "QPushButton:disabled { color: palette(mid); }")
        .arg(r);
}

}  // namespace

QPushButton* NewRoundedButton(const QString& name, const QString& text, const QRect& place,
                              QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setStyleSheet(RoundedStyle());
    return button;
}
