// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/contact_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "cli/in_order_worker.h"
#include "export/pdf_writer.h"
#include "render/qt/image_raster.h"
#include "render/svg_canvas.h"

namespace {

// Label sizes are in picture pixels: they are multiplied by the layout's scale for pixels and PDF,
// and used as they stand in SVG, whose viewBox is in picture pixels.
constexpr double kLabelSize = 12;    // picture pixels
constexpr double kLabelMargin = 4;   // from the cell's corner to the label's box
constexpr double kLabelPadding = 3;  // from the box to the text
// The alpha of 210 also goes into the SVG as fill-opacity, which Number writes as 0.82.
const QColor kLabelBox(255, 255, 255, 210);
const QColor kLabelText(0x33, 0x33, 0x33);
const QColor kRule(0xB0, 0xB0, 0xB0);

RasterOptions At(double scale, std::optional<uint32_t> background) {
    RasterOptions options;
    options.scale = scale;
    options.background = background;
    return options;
}

// Wraps modulo 2^32 as unsigned arithmetic does: a first seed of 4294967295 with index 1 gives
// seed 0.
uint32_t SeedOf(uint32_t first, int index) { return first + static_cast<uint32_t>(index); }

/// A picture whose background the layout replaces, for the SVG writer: none leaves it uncleared
/// (no background at all), a colour clears to that colour.
void ApplyBackground(PassPicture& picture, const std::optional<uint32_t>& background) {
    // No background given leaves the picture as draw made it; 0 turns clearing off so the cell
    // stays transparent, and any other colour clears to that colour.
    if (!background) return;
    picture.cleared = *background != 0;
    picture.background = *background;
}

QFont LabelFont(double scale) {
    QFont font(QStringLiteral("sans-serif"));
    // At scale 1.5 the label is 18 pixels; the floor of 1 keeps a tiny scale from asking for a
    // zero-sized font.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kLabelSize * scale))));
    return font;
}

QPoint CellCorner(int index, const SheetLayout& layout, QSize cell) {
    // Row by row: with 3 columns, cell 4 is in column 1 of row 1, at (cell width, cell height).
    return QPoint((index % layout.columns) * cell.width(),
                  (index / layout.columns) * cell.height());
}

/// The seed's label in a rounded box at the cell's top left corner, in the painter's font.
void PaintLabel(QPainter& painter, QPoint corner, const QString& label, double scale) {
    const double margin = kLabelMargin * scale;
    const double padding = kLabelPadding * scale;
    const QFontMetricsF metrics(painter.font());
    // The box is the text plus padding on each side, its top left a margin in from the cell's
    // corner, so at scale 1 it starts 4 pixels in.
    const QRectF box(corner.x() + margin, corner.y() + margin,
                     metrics.horizontalAdvance(label) + 2 * padding,
                     metrics.height() + 2 * padding);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabelBox);
    painter.drawRoundedRect(box, padding, padding);
    painter.setPen(kLabelText);
    painter.drawText(box, Qt::AlignCenter, label);
}

/// A thin grey line between cells.
void PaintRules(QPainter& painter, QSize cell, const SheetLayout& layout, QSize sheet) {
    // Antialiasing off so each 1-pixel rule lands on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kRule, 1));
    // Only inner boundaries get a line, since the counts start at 1: a single column or row draws
    // none.
    for (int c = 1; c < layout.columns; ++c)
        painter.drawLine(c * cell.width(), 0, c * cell.width(), sheet.height() - 1);
    for (int r = 1; r < layout.rows; ++r)
        painter.drawLine(0, r * cell.height(), sheet.width() - 1, r * cell.height());
}

std::string Number(double v) {
    // Two decimals, then trailing zeros and a bare point dropped: 3 becomes 3.00 and then 3, and
    // 20.4 stays 20.4.
    QString text = QString::number(v, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text.toStdString();
}

}  // namespace

QString SeedLabel(uint32_t seed) { return QStringLiteral("seed %1").arg(seed); }

QImage RasteriseSheet(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout) {
    QImage sheet;
    const QFont font = LabelFont(layout.scale);
    QPainter painter;
    QSize cell;
    QImage tree;
    // Cell i + 1 is worked out here while cell i is rasterised and laid on the sheet by the
    // worker, which alone touches the sheet, its painter and `tree`.
    PassPicture pictures[2];
    InOrderWorker worker;
    const QString noMemory = QStringLiteral("no memory");
    for (int i = 0; i < layout.columns * layout.rows; ++i) {
        const uint32_t seed = SeedOf(firstSeed, i);
        PassPicture& picture = pictures[i % 2];
        // Drawing cell i into the other picture overlaps the worker rasterising cell i - 1 from
        // its own. Each Hand waits for the piece before it, so by now the work that last read this
        // picture is over.
        draw(seed, picture);
        // i and seed are copied because the loop moves on before the work runs; the rest is shared
        // by reference and lives until Finish below.
        const bool handed = worker.Hand([&, i, seed] {
            RasteriseInto(picture, At(layout.scale, layout.background), tree);
            // A null raster, or a sheet too large to allocate, becomes the worker's problem, which
            // stops further Hand calls and makes the result null.
            if (tree.isNull()) return noMemory;
            // The first cell rasterised fixes the cell size and so the sheet's, which is why every
            // cell must come out the same size.
            if (sheet.isNull()) {
                cell = tree.size();
                sheet = QImage(cell.width() * layout.columns, cell.height() * layout.rows,
                               QImage::Format_ARGB32_Premultiplied);
                if (sheet.isNull()) return noMemory;
                // Transparent fill, so the sheet stays transparent wherever a tree's raster is.
                sheet.fill(Qt::transparent);
                painter.begin(&sheet);
                painter.setFont(font);
            }
            const QPoint corner = CellCorner(i, layout, cell);
            painter.drawImage(corner, tree);
            // The label is painted after the tree so it lies over it.
            PaintLabel(painter, corner, SeedLabel(seed), layout.scale);
            return QString();
        });
        // After a failure Hand refuses, so no more seeds are drawn.
        if (!handed) break;
    }
    // The rules and the painter's end also run on the worker, the only thread using the painter;
    // if no cell ever began the painter, there is nothing to end.
    worker.Hand([&] {
        if (painter.isActive()) {
            PaintRules(painter, cell, layout, sheet.size());
            painter.end();
        }
        return QString();
    });
    // Finish waits for the last piece and rethrows anything a piece threw; a nonempty problem
    // means missing pixels, so the result is null.
    if (!worker.Finish().isEmpty()) return QImage();
    return sheet;
}

QByteArray SheetPdf(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout) {
    PassPicture picture;  // each cell draws into the memory of the one before
    // The first seed is drawn before the page so its raster size can fix the page's size; the loop
    // then skips drawing it again.
    draw(firstSeed, picture);
    const QSize cell = RasterSize(picture, layout.scale);
    const QSize sheet(cell.width() * layout.columns, cell.height() * layout.rows);
    return PdfPage(sheet, std::string(), [&](QPainter& painter) {
        painter.setFont(LabelFont(layout.scale));
        for (int i = 0; i < layout.columns * layout.rows; ++i) {
            const uint32_t seed = SeedOf(firstSeed, i);
            if (i != 0) draw(seed, picture);
            ApplyBackground(picture, layout.background);
            const QPoint corner = CellCorner(i, layout, cell);
            // Each tree stays in its cell, as it does in pixels.
            painter.save();
            painter.translate(corner);
            painter.setClipRect(QRect(QPoint(), cell));
            PaintVectors(painter, picture, layout.scale, QRect(QPoint(), cell));
            painter.restore();
            PaintLabel(painter, corner, SeedLabel(seed), layout.scale);
        }
        // Rules come after every cell so no tree covers them.
        PaintRules(painter, cell, layout, sheet);
    });
}

std::string SheetSvg(const SeededPicture& draw, uint32_t firstSeed, const SheetLayout& layout) {
    std::string cells;
    int cellWidth = 0, cellHeight = 0;
    PassPicture picture;
    for (int i = 0; i < layout.columns * layout.rows; ++i) {
        const uint32_t seed = SeedOf(firstSeed, i);
        draw(seed, picture);
        ApplyBackground(picture, layout.background);
        // Each drawn picture gives the cell size and the last one sets the sheet's, which holds
        // only because every cell matches.
        cellWidth = picture.width;
        cellHeight = picture.height;
        SvgCanvas canvas;
        Replay(picture, canvas);
        std::string document = canvas.Document();
        // The tree's own document, nested at its place: its XML declaration goes, and its root
        // element learns where it stands.
        document.erase(0, document.find("<svg "));
        const int x = (i % layout.columns) * cellWidth, y = (i / layout.columns) * cellHeight;
        document.replace(0, 5,
                         "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" ");
        cells += document;

        const QString label = SeedLabel(seed);
        const double boxX = x + kLabelMargin, boxY = y + kLabelMargin;
        // Text width is the viewer's; an average sans-serif letter is about 0.6 of its size.
        const double boxWidth = label.size() * kLabelSize * 0.6 + 2 * kLabelPadding;
        const double boxHeight = kLabelSize * 1.2 + 2 * kLabelPadding;
        cells += "<rect x=\"" + Number(boxX) + "\" y=\"" + Number(boxY) + "\" width=\"" +
                 Number(boxWidth) + "\" height=\"" + Number(boxHeight) + "\" rx=\"" +
                 Number(kLabelPadding) + "\" fill=\"#FFFFFF\" fill-opacity=\"" +
                 Number(kLabelBox.alphaF()) + "\"/>\n";
        // SVG text's y is its baseline, put one font size below the inner top edge of the box.
        cells += "<text x=\"" + Number(boxX + kLabelPadding) + "\" y=\"" +
                 Number(boxY + kLabelPadding + kLabelSize) +
                 "\" font-family=\"sans-serif\" font-size=\"" + Number(kLabelSize) +
                 "\" fill=\"#333333\">" + label.toStdString() + "</text>\n";
    }
    const int width = cellWidth * layout.columns, height = cellHeight * layout.rows;
    std::string rules;
    // One path holds every rule; the non-scaling stroke keeps it 1 device pixel wide however the
    // viewBox is scaled to width and height.
    for (int c = 1; c < layout.columns; ++c)
        rules += "M" + std::to_string(c * cellWidth) + " 0 V" + std::to_string(height) + " ";
    for (int r = 1; r < layout.rows; ++r)
        rules += "M0 " + std::to_string(r * cellHeight) + " H" + std::to_string(width) + " ";
    if (!rules.empty()) {
        // Drops the space the last segment left.
        rules.pop_back();
        cells += "<path d=\"" + rules +
                 "\" fill=\"none\" stroke=\"#B0B0B0\" stroke-width=\"1\" "
                 "vector-effect=\"non-scaling-stroke\"/>\n";
    }
    // Outer width and height in device pixels, rounded up: 401 picture pixels at scale 1.5 give
    // 602, while the viewBox stays in picture pixels.
    const auto shown = [&](int side) {
        return std::to_string(static_cast<long long>(std::ceil(side * layout.scale)));
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           shown(width) + "\" height=\"" + shown(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) + "\">\n" + cells + "</svg>\n";
}
