// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two pictures of one size, for the tests that check what was drawn or written.
#pragma once

#include <QImage>

/// The largest difference of any colour channel of two pixels (alpha left out).
int ChannelDistance(QRgb a, QRgb b);

/// Mean absolute difference per channel, alpha included, over the whole picture, as ARGB.
double MeanError(const QImage& a, const QImage& b);
