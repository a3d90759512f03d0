// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pdf_writer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "export/pdf_metadata.h"
#include "render/qt/operation_painting.h"

namespace {

/// At 72 dots an inch a device unit is a point, so the painter draws in points.
constexpr int kPointsPerInch = 72;

int PagePoints(int side, double scale) {
    return std::max(1, static_cast<int>(std::ceil(side * scale)));
}

/// Blanks the creation date Qt gives the document's information, with spaces of its length so
/// that every offset stays right: the same tree makes the same file, byte for byte, as its SVG
/// does.
void WithoutCreationDate(QByteArray& pdf) {
    const qsizetype at = pdf.indexOf("/CreationDate (");
    const qsizetype end = at < 0 ? -1 : pdf.indexOf(')', at);
    if (end >= 0) pdf.replace(at, end + 1 - at, QByteArray(end + 1 - at, ' '));
}

}  // namespace

QByteArray PdfPage(QSize points, const std::string& recipe,
                   const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString title = QStringLiteral("Sylvanor");
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setDocumentXmpMetadata(
        XmpPacket(title, title, QByteArray(recipe.data(), static_cast<qsizetype>(recipe.size()))));
    writer.setResolution(kPointsPerInch);
    // An exact size: a page close to a paper size stays the picture's, not the paper's.
    const QPageSize page(points, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    WithoutCreationDate(bytes);
    return bytes;
}

void PaintVectors(QPainter& painter, const PassPicture& picture, double scale, const QRectF& area) {
    if (picture.cleared) painter.fillRect(area, QColor::fromRgba(picture.background));
    OperationPainter operations(painter, picture, scale);
    for (const DrawOperation& op : picture.operations) operations.Paint(op, op.thickness * scale);
}

QByteArray PdfDocument(const PassPicture& picture, double scale, const std::string& recipe) {
    const QSize points(PagePoints(picture.width, scale), PagePoints(picture.height, scale));
    return PdfPage(points, recipe, [&](QPainter& painter) {
        PaintVectors(painter, picture, scale, QRectF(QPointF(), points));
    });
}
