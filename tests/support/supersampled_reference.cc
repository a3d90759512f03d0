// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/supersampled_reference.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/qt/operation_painting.h"

namespace {

/// Output rows drawn at once.
constexpr int kStripRows = 16;

/// The rows (at the drawing's scale) an operation may touch; empty when it has no number.
void RowsOf(const PassPicture& picture, const DrawOperation& op, double scale, double& top,
            double& bottom) {
    // With no points, lo and hi stay at plus and minus infinity, so top ends up above bottom and
    // the range meets no strip.
    double lo = INFINITY, hi = -INFINITY;
    // Two extra rows cover antialiasing spread, and stroked shapes add half their scaled
    // thickness: thickness 4 at scale 16 adds 32, for a reach of 34.
    double reach = 2;
    if (op.kind == DrawOperation::Kind::Path) {
        const Path::Element* e = picture.elements.data() + op.firstElement;
        for (uint32_t i = 0; i < op.elementCount; ++i)
            for (int k = 0; k < (e[i].kind == Path::Kind::CurveTo ? 3 : 1); ++k) {
                lo = std::min(lo, e[i].points[k].Y * scale);
                hi = std::max(hi, e[i].points[k].Y * scale);
            }
        reach += op.thickness * scale / 2;
    } else {
        // Top and Bottom may come in either order, so both are sorted; a filled ellipse has no
        // outline and keeps the reach of 2.
        lo = std::min(op.rect.Top, op.rect.Bottom) * scale;
        hi = std::max(op.rect.Top, op.rect.Bottom) * scale;
        if (op.kind == DrawOperation::Kind::DrawEllipse) reach += op.thickness * scale / 2;
    }
    top = lo - reach;
    bottom = hi + reach;
}

}  // namespace

QImage SupersampledReference(const PassPicture& picture, const RasterOptions& options, int factor) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) return QImage();
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // An explicit background in options wins; otherwise the picture's own clear colour if it was
    // cleared, else transparent 0.
    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    // All drawing happens at the supersampled scale: scale 1 with factor 16 draws at 16.
    const double scale = options.scale * factor;
    // Each operation's row range is found once, at the supersampled scale, and reused for every
    // strip to skip what lies outside it.
    std::vector<std::array<double, 2>> rows(picture.operations.size());
    for (size_t i = 0; i < rows.size(); ++i)
        RowsOf(picture, picture.operations[i], scale, rows[i][0], rows[i][1]);

    // One strip of 16 output rows, 256 drawn rows at factor 16, is reused for the whole picture.
    QImage strip(size.width() * factor, kStripRows * factor, QImage::Format_ARGB32_Premultiplied);
    const uint32_t blocks = static_cast<uint32_t>(factor * factor);
    for (int y0 = 0; y0 < size.height(); y0 += kStripRows) {
        const int rowsHere = std::min(kStripRows, size.height() - y0);
        // Filling with the background wipes the previous strip; a last strip that is shorter
        // leaves its lower rows unused.
        strip.fill(QColor::fromRgba(background));
        {
            QPainter painter(&strip);
            painter.setRenderHint(QPainter::Antialiasing);
            // Shifting up by y0 * factor lets operations keep whole-picture coordinates while only
            // this strip's band lands on the image.
            painter.translate(0, -y0 * factor);
            OperationPainter paint(painter, picture, scale);
            const double top = y0 * factor, bottom = (y0 + rowsHere) * factor;
            for (size_t i = 0; i < rows.size(); ++i) {
                // Operations are painted in their own order, so overlaps come out as in the
                // picture; one is skipped unless its row range meets [top, bottom).
                if (!(rows[i][1] >= top && rows[i][0] < bottom)) continue;
                const DrawOperation& op = picture.operations[i];
                // The line width is scaled by the same factor as the coordinates.
                paint.Paint(op, op.thickness * scale);
            }
        }
        for (int y = 0; y < rowsHere; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y0 + y));
            for (int x = 0; x < size.width(); ++x) {
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < factor; ++sy) {
                    const auto* in =
                        reinterpret_cast<const uint32_t*>(strip.constScanLine(y * factor + sy)) +
                        x * factor;
                    for (int sx = 0; sx < factor; ++sx)
                        for (int c = 0; c < 4; ++c) sum[c] += (in[sx] >> (8 * c)) & 0xff;
                }
                uint32_t pixel = 0;
                // Adding half the block count rounds to nearest: a sum of 200 over 256 samples
                // gives (200 + 128) / 256 = 1.
                for (int c = 0; c < 4; ++c) pixel |= ((sum[c] + blocks / 2) / blocks) << (8 * c);
                out[x] = pixel;
            }
        }
    }
    return result;
}

RasterError ErrorAgainst(const QImage& image, const QImage& reference) {
    RasterError error;
    // Pictures of different sizes get the worst possible error, 255 for both the mean and p999.
    if (image.size() != reference.size()) return {255, 255};
    const QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Counting differences in 256 buckets lets both the mean and the percentile be read from 256
    // values after a single pass.
    std::array<uint64_t, 256> histogram{};
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 4; ++c)
                ++histogram[static_cast<size_t>(
                    std::abs(int((p[x] >> (8 * c)) & 0xff) - int((q[x] >> (8 * c)) & 0xff)))];
    }
    const uint64_t total = 4ull * static_cast<uint64_t>(a.width()) * a.height();
    double sum = 0;
    for (size_t d = 0; d < 256; ++d) sum += static_cast<double>(d * histogram[d]);
    error.mean = sum / static_cast<double>(total);
    // The smallest difference that at least 99.9 % of all differences do not exceed.
    uint64_t seen = 0;
    for (size_t d = 0; d < 256; ++d) {
        seen += histogram[d];
        // Integer arithmetic keeps the threshold exact: with 1000 differences, this is the first d
        // that at least 999 of them do not exceed.
        if (seen * 1000 >= total * 999) {
            error.p999 = static_cast<int>(d);
            break;
        }
    }
    return error;
}
