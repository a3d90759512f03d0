// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_image.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

/// The one local file a drag carries, or the empty text.
QString DroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return QString();
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TreeImage::TreeImage(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

void TreeImage::dragEnterEvent(QDragEnterEvent* event) {
    if (fileDropped && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TreeImage::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || !fileDropped) return;
    event->acceptProposedAction();
    fileDropped(path);
}

void TreeImage::paintEvent(QPaintEvent*) {
    if (drawPass) drawPass();
    if (!picture) return;
    // Rasterised at the screen's density and marked so, the picture keeps its logical size and
    // every device pixel of a high-density screen carries its own detail.
    const QImage& image = picture(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image);
}
