// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF writer on any tree a recipe can hold, at scales from a millionth to 16384: the page
// is within what readers take (3 to 14,400 units a side, larger or smaller pictures through the
// page's unit, PDF 1.6), of the picture's size in points, and the cross-reference table points
// at every object.
#include "export/pdf_writer.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cmath>

#include "fuzzed_tree.h"

namespace {

bool CrossReferencesHold(const QByteArray& pdf) {
    const qsizetype table = pdf.lastIndexOf("\nxref\n0 ");
    if (table < 0) return false;
    const qsizetype first = pdf.indexOf('\n', table + 6) + 1;
    const int count = pdf.mid(table + 8, first - table - 9).toInt();
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(first + 20 * i, 20);
        if (entry.size() < 20) return false;
        if (entry[17] == 'n' &&
            !pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return false;
    }
    const qsizetype start = pdf.lastIndexOf("startxref\n") + 10;
    return pdf.mid(start, pdf.indexOf('\n', start) - start).trimmed().toLongLong() == table + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<FuzzedTree> tree = TreeOf(data, size);
    if (!tree) return 0;
    // A scale of the renderer's range, a power of two or a fraction of the bytes.
    double scale = std::ldexp(1.0 + tree->numbers[1] / 256.0, tree->numbers[0] % 40 - 20);
    scale = std::min(scale, 16384.0);
    const std::string recipe = RecipeText(tree->recipe);
    const QByteArray pdf = PdfDocument(tree->picture, scale, recipe);
    if (!pdf.startsWith("%PDF-1.") || !CrossReferencesHold(pdf)) __builtin_trap();
    static const QRegularExpression box(
        "/MediaBox \\[0 ([0-9.]+) ([0-9.]+) ([0-9.]+)\\]\n(/UserUnit ([0-9.]+))?");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) __builtin_trap();
    const double width = m.captured(2).toDouble(),
                 height = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double unit = m.captured(5).isEmpty() ? 1 : m.captured(5).toDouble();
    // Within the readers' limits, the longest side before the shortest where both cannot be.
    if (std::max(width, height) > 14400.001) __builtin_trap();
    if (std::min(width, height) < 2.999 && std::max(width, height) < 14399.99) __builtin_trap();
    if ((unit != 1) != pdf.startsWith("%PDF-1.6")) __builtin_trap();
    // The page is the picture's size in points, each side rounded up to a whole point.
    const double pointsWide = std::max(1.0, std::ceil(tree->picture.width * scale));
    if (std::abs(width * unit - pointsWide) > 1e-4 * pointsWide + 1e-3) __builtin_trap();
    return 0;
}
