#include "render/rasterise.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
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
    std::vector<double> work(static_cast<size_t>(height) + 1, 0.0);
    double total = 0;
    for (size_t i = first; i < placement.size(); ++i) {
        const Placement& p = placement[i];
        if (!(p.top <= p.bottom)) continue;
        const double middle = std::clamp((p.top + p.bottom) / 2, 0.0, double(height));
        const double weight = 1 + p.thickness;
        work[static_cast<size_t>(middle)] += weight;
        total += weight;
    }
    std::vector<int> cuts{0};
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        sum += work[static_cast<size_t>(y)];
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

    // QPainter clips a one-pixel line where it leaves the device and steps it anew from there,
    // which can move it by a pixel. A band is therefore drawn with margins above and below as
    // tall as the tallest such line, so no line is cut at a band's edge, and only its own rows
    // are kept: the bands then join without a seam.
    double tallestThin = 0;
    for (size_t i = firstShown; i < n; ++i)
        if (picture.operations[i].kind == DrawOperation::Kind::Path && placement[i].thickness <= 1)
            tallestThin = std::max(tallestThin, placement[i].bottom - placement[i].top);
    const int margin = tallestThin > 0 ? static_cast<int>(std::ceil(tallestThin)) + 2 : 0;

    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int bands = options.bands > 0 ? options.bands : RasterThreadCount();
    const std::vector<int> cuts = BandCuts(placement, firstShown, size.height(), bands);
    ParallelFor(static_cast<int>(cuts.size()) - 1, [&](int band) {
        const int y0 = cuts[static_cast<size_t>(band)];
        const int rows = cuts[static_cast<size_t>(band) + 1] - y0;
        const int above = std::min(margin, y0);
        const int below = std::min(margin, size.height() - y0 - rows);
        QImage target(bits + y0 * stride, size.width(), rows, stride,
                      QImage::Format_ARGB32_Premultiplied);
        QImage* surface = &target;
        thread_local QImage scratch;
        if (above + below > 0) {
            const int tall = rows + above + below;
            if (scratch.width() != size.width() || scratch.height() < tall)
                scratch = QImage(size.width(), tall, QImage::Format_ARGB32_Premultiplied);
            surface = &scratch;
        }
        ClearTo(*surface, background);
        {
            QPainter painter(surface);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(0, -(y0 - above));
            OperationPainter paint(painter, picture, scale);
            const int from = y0 - above, to = y0 + rows + below;
            for (size_t i = firstShown; i < n; ++i) {
                if (options.stop && (i & 1023) == 0 && options.stop->load(std::memory_order_relaxed))
                    break;
                const Placement& p = placement[i];
                if (p.bottom < from || p.top >= to) continue;
                QPoint at;
                if (const QImage* stamp = sprites.Stamp(i, at)) {
                    painter.drawImage(at, *stamp);
                    continue;
                }
                paint.Paint(picture.operations[i], p.thickness);
            }
        }
        if (surface != &target)
            for (int y = 0; y < rows; ++y)
                std::memcpy(target.scanLine(y), surface->constScanLine(above + y),
                            static_cast<size_t>(size.width()) * 4);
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
