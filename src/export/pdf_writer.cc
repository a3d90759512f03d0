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

/// Readers are held to pages of 3 to 14,400 units on a side; a larger or smaller picture keeps
/// its size through the page's unit, which PDF 1.6 lets a page set (UserUnit, in points).
constexpr double kLeastPageUnits = 3;
constexpr double kMostPageUnits = 14400;

/// The page's unit in points for a page of `points`: 1 where it fits the limits as it is. A
/// side too long wins over one too short, where a picture is so narrow that both cannot hold.
double PageUnit(QSize points) {
    const double longest = std::max(points.width(), points.height());
    const double shortest = std::min(points.width(), points.height());
    double unit = 1;
    if (shortest < kLeastPageUnits) unit = shortest / kLeastPageUnits;
    if (longest / unit > kMostPageUnits) unit = longest / kMostPageUnits;
    return unit;
}

/// A number as PDF writes one: no exponent.
QByteArray Real(double x) { return QByteArray::number(x, 'f', 6); }

/// Gives the page Qt wrote (`drawn` units, its picture `units` of them from the top left) the
/// unit `unit`, its exact size, and the version that knows units, and moves the cross-reference
/// table's offsets by what that added. False where the document is not laid out as expected.
bool SetPageUnit(QByteArray& pdf, double unit, QSizeF units, QSize drawn) {
    const qsizetype page = pdf.indexOf("/Type /Page\n");
    const qsizetype box = page < 0 ? -1 : pdf.indexOf("/MediaBox [", page);
    const qsizetype boxEnd = box < 0 ? -1 : pdf.indexOf(']', box);
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype start = pdf.lastIndexOf("\nstartxref\n");
    if (boxEnd < 0 || xref < boxEnd || start < xref || !pdf.startsWith("%PDF-1.4")) return false;
    // Qt's page turns y upside down about its own height: the picture lies at its top.
    const QByteArray replacement = "/MediaBox [0 " + Real(drawn.height() - units.height()) + " " +
                                   Real(units.width()) + " " + Real(drawn.height()) +
                                   "]\n/UserUnit " + Real(unit);
    const qsizetype moved = replacement.size() - (boxEnd + 1 - box);
    // Each entry of the table: ten digits of offset, five of generation, a letter, two bytes.
    const qsizetype first = pdf.indexOf('\n', xref + 6) + 1;
    const qsizetype count = pdf.mid(xref + 6, first - xref - 7).split(' ').value(1).toLongLong();
    if (first <= 0 || count < 1 || first + count * 20 > start) return false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = first + i * 20;
        const qint64 offset = pdf.mid(at, 10).toLongLong();
        if (offset > box && pdf[at + 17] == 'n')
            pdf.replace(at, 10, QByteArray::number(offset + moved).rightJustified(10, '0'));
    }
    const qsizetype startValue = start + 11;
    const qsizetype startEnd = pdf.indexOf('\n', startValue);
    const qint64 table = pdf.mid(startValue, startEnd - startValue).trimmed().toLongLong();
    pdf.replace(startValue, startEnd - startValue, QByteArray::number(table + moved));
    pdf.replace(box, boxEnd + 1 - box, replacement);
    pdf.replace(0, 8, "%PDF-1.6");
    return true;
}

/// Blanks the creation date Qt gives the document's information, with spaces of its length so
/// that every offset stays right: the same tree makes the same file, byte for byte, as its SVG
/// does.
void WithoutCreationDate(QByteArray& pdf) {
    const qsizetype at = pdf.indexOf("/CreationDate (");
    const qsizetype end = at < 0 ? -1 : pdf.indexOf(')', at);
    if (end >= 0) pdf.replace(at, end + 1 - at, QByteArray(end + 1 - at, ' '));
}

/// The document as Qt writes it, on a page of `drawn` units, on which `paint` draws in units.
QByteArray QtPage(QSize drawn, const std::string& recipe,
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
    const QPageSize page(drawn, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    WithoutCreationDate(bytes);
    return bytes;
}

}  // namespace

QByteArray PdfPage(QSize points, const std::string& recipe,
                   const std::function<void(QPainter&)>& paint) {
    const double unit = PageUnit(points);
    if (unit == 1) return QtPage(points, recipe, paint);
    const QSizeF units(points.width() / unit, points.height() / unit);
    // Qt's pages are whole units: the next larger one, cut to the picture's size afterwards.
    const QSize drawn(static_cast<int>(std::ceil(units.width() - 1e-6)),
                      static_cast<int>(std::ceil(units.height() - 1e-6)));
    QByteArray bytes = QtPage(drawn, recipe, [&](QPainter& painter) {
        painter.scale(1 / unit, 1 / unit);
        paint(painter);
    });
    if (!SetPageUnit(bytes, unit, units, drawn)) return QtPage(points, recipe, paint);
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
