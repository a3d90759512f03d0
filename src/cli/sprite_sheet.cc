// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sprite_sheet.h"

#include <QPainter>

// The sheet is sized from frame 0, so the cells take the frames' own size. With columns or rows at
// 0 or below, no frame is asked for and a null image is returned.
QImage SpriteSheet(int columns, int rows, const SpriteFrame& frame) {
    QImage sheet;
    QPainter painter;
    for (int i = 0; i < columns * rows; ++i) {
        const QImage cell = frame(i);
        if (cell.isNull()) return QImage();
        if (sheet.isNull()) {
            sheet = QImage(cell.width() * columns, cell.height() * rows,
                           QImage::Format_ARGB32_Premultiplied);
            if (sheet.isNull()) return QImage();
            sheet.fill(Qt::transparent);
            painter.begin(&sheet);
            // The frame's pixels as they are: a transparent background stays transparent.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        }
        // Frame i goes to column i % columns and row i / columns. With 4 columns, frame 5 lands in
        // column 1, row 1.
        painter.drawImage(QPoint(i % columns * cell.width(), i / columns * cell.height()), cell);
    }
    return sheet;
}
