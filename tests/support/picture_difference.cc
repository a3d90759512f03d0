// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/picture_difference.h"

#include <algorithm>
#include <cstdlib>

int ChannelDistance(QRgb a, QRgb b) {
    // Takes the largest of the three colour gaps: red 10 against 30 and green 0 against 5 give 20.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

double MeanError(const QImage& a, const QImage& b) {
    const QImage p = a.convertToFormat(QImage::Format_ARGB32);
    const QImage q = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    // Loops over a's size only, so b must be at least as wide and as high as a.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y), d = q.pixel(x, y);
            sum += std::abs(qRed(c) - qRed(d)) + std::abs(qGreen(c) - qGreen(d)) +
                   std::abs(qBlue(c) - qBlue(d)) + std::abs(qAlpha(c) - qAlpha(d));
        }
    // Divides by four channels per pixel; a picture with no pixels gives 0/0, which is NaN.
    return sum / (4.0 * p.width() * p.height());
}
