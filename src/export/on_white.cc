// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/on_white.h"

#include <QPainter>

QImage OnWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    // The fill comes first, so white shows through wherever the picture is transparent or
    // translucent.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}
