// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_image.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

/// A screen reader meets the tree as a picture with a name and a description, not as an empty
/// area of the window.
QAccessibleInterface* AccessiblePicture(const QString& className, QObject* object) {
    if (className != QLatin1String("TreeImage") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

}  // namespace

TreeImage::TreeImage(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(AccessiblePicture), true);
    (void)installed;
    setAcceptDrops(true);
    // Escape from the panel brings the keyboard back here; a click puts it here too.
    setFocusPolicy(Qt::ClickFocus);
}

void TreeImage::Describe(const QString& description) {
    // Told to a screen reader only when the words change, not at every pass.
    if (accessibleDescription() != description) setAccessibleDescription(description);
}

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
