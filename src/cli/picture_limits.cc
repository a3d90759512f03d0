// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picture_limits.h"

QString RasterSizeProblem(qint64 width, qint64 height) {
    // Both sides and the area are checked, in qint64. 16384 x 4096 is exactly 8192 x 8192 pixels
    // and passes; 16384 x 4097 fails on area.
    if (width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels)
        return QString();
    return QStringLiteral(
               "that makes %1 x %2 pixels; the most is %3 on a side and %4 in all "
               "(8192 x 8192)")
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide)
        .arg(kMaxPicturePixels);
}

QString VectorSizeProblem(qint64 width, qint64 height) {
    // Only the sides are checked here; there is no area cap.
    if (width <= kMaxVectorSide && height <= kMaxVectorSide) return QString();
    return QStringLiteral("that makes a drawing of %1 x %2; the most is %3 on a side")
        .arg(width)
        .arg(height)
        .arg(kMaxVectorSide);
}
