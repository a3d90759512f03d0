#include "app/tree_image.h"

#include <QPainter>

TreeImage::TreeImage(QWidget* parent) : QWidget(parent) {}

void TreeImage::paintEvent(QPaintEvent*) {
    if (drawPass) drawPass();
    if (!picture) return;
    // Rasterised at the screen's density and marked so, the picture keeps its logical size and
    // every device pixel of a high-density screen carries its own detail.
    const QImage& image = picture(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image);
}
