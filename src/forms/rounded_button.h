// SPDX-License-Identifier: GPL-3.0-or-later
// The rounded buttons of the small windows.
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

/// The corner radius of every rounded button: half the 22-pixel height, so the ends are round.
constexpr int kCornerRadius = 11;

/// A push button named `name`, captioned `text`, placed at `place` in `parent`, whose style
/// sheet rounds all four corners by kCornerRadius.
QPushButton* NewRoundedButton(const QString& name, const QString& text, const QRect& place,
                              QWidget* parent);
