// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rasterise.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "render/coverage_blending.h"
#include "render/leaf_sprites.h"
#include "render/operation_painting.h"
#include "render/raster_threads.h"
#include "render/shape_coverage.h"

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

/// Whether the stroke is drawn here (by its exact coverage), not by QPainter.
bool IsOwnStroke(const DrawOperation& op, double thickness) {
    return op.kind == DrawOperation::Kind::Path && thickness > 0 && std::isfinite(thickness);
}

/// Whether operation i strokes, in an opaque colour, exactly what the operation before it
/// stroked: drawn again, it would change nothing but the pixels on its edge, which would take
/// its colour twice as if its share of them lay beside the first one's. (Where branches end in
/// one point, the last levels repeat many strokes.)
bool RepeatsOpaqueStroke(const PassPicture& picture, size_t i) {
    if (i == 0) return false;
    const DrawOperation& a = picture.operations[i - 1];
    const DrawOperation& b = picture.operations[i];
    if (a.kind != DrawOperation::Kind::Path || b.kind != DrawOperation::Kind::Path ||
        (b.color >> 24) != 0xFF || b.opacity != 1.0f || a.color != b.color ||
        a.opacity != b.opacity || a.cap != b.cap || a.elementCount != b.elementCount ||
        std::memcmp(&a.thickness, &b.thickness, sizeof a.thickness) != 0)
        return false;
    const Path::Element* ea = picture.elements.data() + a.firstElement;
    const Path::Element* eb = picture.elements.data() + b.firstElement;
    for (uint32_t k = 0; k < a.elementCount; ++k)
        if (ea[k].kind != eb[k].kind ||
            std::memcmp(ea[k].points, eb[k].points, sizeof ea[k].points) != 0)
            return false;
    return true;
}

/// Paints the operations that reach one band of rows, and only those rows: strokes, discs and
/// rings by their exact coverage (shape_coverage.h) blended here, anything else with QPainter on
/// the whole picture clipped to the band. QPainter steps a one-pixel line anew where it leaves
/// the device, which could move it by a pixel at a band's edge; a clip only drops the pixels
/// outside it. So the bands join without a seam whatever the painter.
class BandPainter {
public:
    BandPainter(uchar* bits, qsizetype stride, QSize size, int top, int rows,
                const PassPicture& picture, double scale)
        : bits(bits),
          stride(stride),
          size(size),
          top(top),
          bottom(top + rows),
          picture(picture),
          scale(scale) {
        shape.Clip(size.width(), top, bottom);
    }

    /// Draws an operation that is neither a sprite's nor a stroke drawn here.
    void Paint(const DrawOperation& op, double thickness) {
        if (op.kind != DrawOperation::Kind::Path && IsOwnEllipse(op, scale))
            Ellipse(op, thickness);
        else
            WithQPainter(op, thickness);
    }

    /// Strokes the path by its exact coverage.
    void Stroke(const DrawOperation& op, double thickness) {
        shape.Clear();
        AddStroke(op, thickness);
        Fill(PremultipliedColour(op.color, op.opacity));
    }

    void Sprite(const LeafSprite& sprite, int left, int spriteTop) {
        const int from = std::max(0, -left), to = std::min(sprite.width, size.width() - left);
        if (from >= to) return;
        for (int row = std::max(0, top - spriteTop); row < sprite.height; ++row) {
            const int y = spriteTop + row;
            if (y >= bottom) break;
            BlendPixels(reinterpret_cast<uint32_t*>(bits + y * stride) + left + from,
                        sprite.pixels.data() + static_cast<size_t>(row) * sprite.width + from,
                        to - from);
        }
    }

private:
    void AddStroke(const DrawOperation& op, double thickness) {
        const Path::Element* e = picture.elements.data() + op.firstElement;
        line.clear();
        auto finish = [&] {
            shape.AddStroke(line.data(), line.size(), thickness / 2, op.cap == StrokeCap::Round);
            line.clear();
        };
        auto at = [&](PointF p) { return DevicePoint{p.X * scale, p.Y * scale}; };
        for (uint32_t i = 0; i < op.elementCount; ++i) {
            const PointF* q = e[i].points;
            switch (e[i].kind) {
                case Path::Kind::MoveTo:
                    finish();
                    line.push_back(at(q[0]));
                    break;
                case Path::Kind::LineTo:
                    if (line.empty()) line.push_back({0, 0});
                    line.push_back(at(q[0]));
                    break;
                case Path::Kind::CurveTo:
                    if (line.empty()) line.push_back({0, 0});
                    FlattenCubic(line.back(), at(q[0]), at(q[1]), at(q[2]), line);
                    break;
            }
        }
        finish();
    }

    void Ellipse(const DrawOperation& op, double thickness) {
        const QRectF r = DeviceRect(op.rect, scale);
        shape.Clear();
        AddEllipseShape(shape, op, {r.center().x(), r.center().y()}, r.width() / 2, thickness);
        Fill(PremultipliedColour(op.color, op.opacity));
    }

    void Fill(uint32_t colour) {
        if (!shape.Sweep()) return;
        for (const CoverageRow& row : shape.rows())
            Blend(row.y, row.x, row.count, shape.coverage(row), colour);
    }

    void Blend(int y, int x, int count, const uint8_t* coverage, uint32_t colour) {
        if (x < 0) {
            coverage -= x;
            count += x;
            x = 0;
        }
        count = std::min(count, size.width() - x);
        if (count <= 0) return;
        BlendSpan(reinterpret_cast<uint32_t*>(bits + y * stride) + x, coverage, count, colour);
    }

    void WithQPainter(const DrawOperation& op, double thickness) {
        if (!painter) {
            whole = QImage(bits, size.width(), size.height(), stride,
                           QImage::Format_ARGB32_Premultiplied);
            painter.emplace(&whole);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setClipRect(0, top, size.width(), bottom - top);
            paint.emplace(*painter, picture, scale);
        }
        paint->Paint(op, thickness);
    }

    uchar* const bits;
    const qsizetype stride;
    const QSize size;
    const int top, bottom;
    const PassPicture& picture;
    const double scale;
    ShapeCoverage shape;
    std::vector<DevicePoint> line;

    QImage whole;
    std::optional<QPainter> painter;
    std::optional<OperationPainter> paint;
};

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
    const LeafSprites sprites(picture, scale);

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
        BandPainter paint(bits, stride, size, y0, rows, picture, scale);
        size_t seen = 0;
        for (size_t i = firstShown; i < n;) {
            if (options.stop && (++seen & 1023) == 0 &&
                options.stop->load(std::memory_order_relaxed))
                break;
            int left, top;
            size_t end;
            if (const LeafSprite* sprite = sprites.Sprite(i, left, top, end)) {
                if (top < y0 + rows && top + sprite->height > y0) paint.Sprite(*sprite, left, top);
                i = end;
                continue;
            }
            const Placement& p = placement[i];
            if (!(p.bottom < y0 || p.top >= y0 + rows)) {
                const DrawOperation& op = picture.operations[i];
                if (IsOwnStroke(op, p.thickness)) {
                    if (!RepeatsOpaqueStroke(picture, i)) paint.Stroke(op, p.thickness);
                } else {
                    paint.Paint(op, p.thickness);
                }
            }
            ++i;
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
