// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rasterise.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "render/ellipse_sprites.h"
#include "render/operation_painting.h"
#include "render/raster_threads.h"

namespace {

/// The fewest rows a band has.
constexpr int kFewestBandRows = 24;

/// Where an operation lies in device rows, and how thick it is drawn.
struct Placement {
    double top = 0, bottom = -1;  ///< rows it may touch; bottom < top: nothing to draw
    double thickness = 0;         ///< stroke thickness in device pixels, bounded
    bool coversAll = false;       ///< an opaque stroke over every pixel of the picture
};

double Distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

/// The farthest any pixel of a w x h picture lies from (x, y).
double FarthestPixel(double x, double y, double w, double h) {
    return std::max(
        {Distance(x, y, 0, 0), Distance(x, y, w, 0), Distance(x, y, 0, h), Distance(x, y, w, h)});
}

Placement Place(const PassPicture& picture, const DrawOperation& op, double scale, double w,
                double h) {
    Placement p;
    double minY = std::numeric_limits<double>::infinity(), maxY = -minY;
    auto take = [&](double y) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    double reach = 0;  // how far paint reaches beyond the points
    if (op.kind == DrawOperation::Kind::Path) {
        const Path::Element* e = picture.elements.data() + op.firstElement;
        for (uint32_t i = 0; i < op.elementCount; ++i)
            for (int k = 0; k < (e[i].kind == Path::Kind::CurveTo ? 3 : 1); ++k)
                take(e[i].points[k].Y * scale);
        p.thickness = op.thickness * scale;
        if (op.elementCount > 0 && p.thickness > std::hypot(w, h)) {
            // A stroke wider than twice the distance from a point of its path to the farthest
            // pixel covers every pixel whatever its width: drawn at that width (plus two pixels
            // for the antialiased edge) it gives the same pixels without stroking a vast
            // outline. The farthest pixel is at least half the diagonal away, so only strokes
            // wider than the diagonal need the test.
            const PointF start = e[0].points[0];
            const double farthest = FarthestPixel(start.X * scale, start.Y * scale, w, h);
            if (p.thickness / 2 > farthest + 2) {
                p.thickness = 2 * (farthest + 2);
                p.coversAll = op.opacity == 1.0f && (op.color >> 24) == 0xFF;
            }
        }
        reach = p.thickness / 2 + 2;
    } else {
        const QRectF r = DeviceRect(op.rect, scale);
        take(r.top());
        take(r.bottom());
        p.thickness = op.kind == DrawOperation::Kind::DrawEllipse ? op.thickness * scale : 0;
        reach = p.thickness / 2 + 2;
    }
    // A coordinate that is not a number leaves nothing to draw.
    if (!(minY <= maxY)) return p;
    p.top = minY - reach;
    p.bottom = maxY + reach;
    return p;
}

void ClearTo(QImage& image, uint32_t argb) { image.fill(QColor::fromRgba(argb)); }

/// The first row of each band and, last, the picture's height: cuts at equal shares of the
/// estimated work, a stroke weighing by its thickness, so that each core gets a fair share (a
/// tree's crown holds most of its strokes). One band per core: every band strokes in full each
/// path that reaches it, so more bands than cores only repeat work.
std::vector<int> BandCuts(const std::vector<Placement>& placement, size_t first, int height,
                          int bands) {
    // Each operation's work spread over the rows it covers: a fixed part (setting up a stroke or
    // a stamp) and a part that grows with the area a stroke fills.
    std::vector<double> perRow(static_cast<size_t>(height) + 1, 0.0);  // differences
    double total = 0;
    for (size_t i = first; i < placement.size(); ++i) {
        const Placement& p = placement[i];
        if (!(p.top <= p.bottom)) continue;
        const double top = std::clamp(p.top, 0.0, double(height - 1));
        const double bottom = std::clamp(p.bottom, top, double(height - 1));
        const double tall = bottom - top + 1;
        const double weight = 2 + p.thickness * tall / 32;
        perRow[static_cast<size_t>(top)] += weight / tall;
        perRow[static_cast<size_t>(bottom) + 1] -= weight / tall;
        total += weight;
    }
    std::vector<int> cuts{0};
    double rate = 0, sum = 0;
    for (int y = 0; y < height; ++y) {
        rate += perRow[static_cast<size_t>(y)];
        sum += rate;
        const bool share = sum >= total * static_cast<double>(cuts.size()) / bands;
        if (share && y + 1 - cuts.back() >= kFewestBandRows &&
            height - (y + 1) >= kFewestBandRows && static_cast<int>(cuts.size()) < bands)
            cuts.push_back(y + 1);
    }
    cuts.push_back(height);
    return cuts;
}

}  // namespace

QSize RasterSize(const PassPicture& picture, double scale) {
    const double w = std::ceil(picture.width * scale), h = std::ceil(picture.height * scale);
    if (!(w >= 1 && h >= 1 && w <= INT32_MAX && h <= INT32_MAX)) return QSize();
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

bool RasteriseInto(const PassPicture& picture, const RasterOptions& options, QImage& image) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) {
        image = QImage();
        return false;
    }
    if (image.size() != size || image.format() != QImage::Format_ARGB32_Premultiplied ||
        image.isDetached() == false)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    image.setDevicePixelRatio(1);

    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    const double scale = options.scale;
    const size_t n = picture.operations.size();
    std::vector<Placement> placement(n);
    size_t firstShown = 0;  // everything before an opaque stroke over the whole picture is hidden
    for (size_t i = 0; i < n; ++i) {
        placement[i] = Place(picture, picture.operations[i], scale, size.width(), size.height());
        if (placement[i].coversAll) firstShown = i;
    }
    const EllipseSprites sprites(picture, scale);

    // Every band paints on the whole picture, clipped to its own rows. QPainter steps a
    // one-pixel line anew where it leaves the device, which could move it by a pixel at a band's
    // edge; a clip only drops the pixels outside it. So the bands join without a seam, and each
    // writes (and blends over) only its own rows.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int bands = options.bands > 0 ? options.bands : RasterThreadCount();
    const std::vector<int> cuts = BandCuts(placement, firstShown, size.height(), bands);
    ParallelFor(static_cast<int>(cuts.size()) - 1, [&](int band) {
        const int y0 = cuts[static_cast<size_t>(band)];
        const int rows = cuts[static_cast<size_t>(band) + 1] - y0;
        QImage ownRows(bits + y0 * stride, size.width(), rows, stride,
                       QImage::Format_ARGB32_Premultiplied);
        ClearTo(ownRows, background);
        QImage whole(bits, size.width(), size.height(), stride,
                     QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(0, y0, size.width(), rows);
        OperationPainter paint(painter, picture, scale);
        for (size_t i = firstShown; i < n; ++i) {
            if (options.stop && (i & 1023) == 0 && options.stop->load(std::memory_order_relaxed))
                break;
            const Placement& p = placement[i];
            if (p.bottom < y0 || p.top >= y0 + rows) continue;
            QPoint at;
            if (const QImage* stamp = sprites.Stamp(i, at)) {
                painter.drawImage(at, *stamp);
                continue;
            }
            paint.Paint(picture.operations[i], p.thickness);
        }
    });
    return !(options.stop && options.stop->load());
}

QImage Rasterise(const PassPicture& picture, const RasterOptions& options) {
    QImage image;
    RasteriseInto(picture, options, image);
    return image;
}

QImage RasterisePlain(const PassPicture& picture, const RasterOptions& options) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    ClearTo(image, background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    OperationPainter paint(painter, picture, options.scale);
    for (const DrawOperation& op : picture.operations)
        paint.Paint(op, op.thickness * options.scale);
    return image;
}
