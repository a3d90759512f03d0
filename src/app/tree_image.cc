#include "app/tree_image.h"

#include <QPainter>

TreeImage::TreeImage(QWidget* parent) : QWidget(parent) {}

void TreeImage::paintEvent(QPaintEvent*) {
    if (drawPass) drawPass();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), canvas_.image());
}
