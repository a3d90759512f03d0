// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rasterise.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "render/coverage_blending.h"
#include "render/leaf_sprites.h"
#include "render/raster_threads.h"
#include "render/shape_coverage.h"
#include "render/stroke_masks.h"

namespace {

/// The fewest rows a band has.
constexpr int kFewestBandRows = 24;
/// Operations prepared together on one thread.
constexpr size_t kChunk = 4096;

/// How every band draws an operation, worked out once for all of them.
struct Prepared {
    enum class Way : uint8_t { Nothing, Sprite, Mask, Stroke, Ellipse, Cover, Fallback };
    Way way = Way::Nothing;
    bool coversAll = false;        ///< an opaque stroke or leaf over every pixel of the picture
    uint32_t count = 1;            ///< Sprite: the operations it draws, this one and those after it
    float thickness = 0;           ///< stroke or outline width in device pixels, bounded
    int32_t top = 0, bottom = -1;  ///< the device rows it may touch; bottom < top: none
    int32_t left = 0, y = 0;       ///< Sprite, Mask: where its top left corner goes
    const void* stamp = nullptr;   ///< Sprite: a LeafSprite; Mask: a StrokeMask
};

/// A row in the picture's range of rows (or one beyond it), from a coordinate.
int32_t Row(double y, int height) {
    return static_cast<int32_t>(std::floor(std::clamp(y, -1.0, static_cast<double>(height))));
}

/// The farthest any pixel of a w x h picture lies from (x, y), and the nearest.
double Farthest(double x, double y, double w, double h) {
    return std::max(
        {std::hypot(x, y), std::hypot(w - x, y), std::hypot(x, h - y), std::hypot(w - x, h - y)});
}
double Nearest(double x, double y, double w, double h) {
    return std::hypot(x - std::clamp(x, 0.0, w), y - std::clamp(y, 0.0, h));
}

/// Where an operation lies in device rows, and how thick it is drawn. A stroke wider than
/// twice the distance from a point of its path to the farthest pixel covers every pixel whatever
/// its width: drawn at that width (plus two pixels for the antialiased edge) it gives the same
/// pixels without stroking a vast outline. The farthest pixel is at least half the diagonal
/// away, so only strokes wider than the diagonal need the test.
void Place(const PassPicture& picture, const DrawOperation& op, double scale, double w, double h,
           double diagonal, Prepared& p) {
    double minY = INFINITY, maxY = -INFINITY, thickness = 0;
    if (op.kind == DrawOperation::Kind::Path) {
        const Path::Element* e = picture.elements.data() + op.firstElement;
        for (uint32_t i = 0; i < op.elementCount; ++i)
            for (int k = 0; k < (e[i].kind == Path::Kind::CurveTo ? 3 : 1); ++k) {
                minY = std::min(minY, e[i].points[k].Y * scale);
                maxY = std::max(maxY, e[i].points[k].Y * scale);
            }
        thickness = op.thickness * scale;
        if (op.elementCount > 0 && thickness > diagonal) {
            const double farthest =
                Farthest(e[0].points[0].X * scale, e[0].points[0].Y * scale, w, h);
            if (thickness / 2 > farthest + 2) {
                thickness = 2 * (farthest + 2);
                p.coversAll = op.opacity == 1.0f && (op.color >> 24) == 0xFF;
            }
        }
    } else {
        minY = std::min(op.rect.Top, op.rect.Bottom) * scale;
        maxY = std::max(op.rect.Top, op.rect.Bottom) * scale;
        if (op.kind == DrawOperation::Kind::DrawEllipse) thickness = op.thickness * scale;
    }
    p.thickness = static_cast<float>(thickness);
    // A coordinate that is not a number leaves nothing to draw.
    if (!(minY <= maxY)) return;
    const double reach = thickness / 2 + 2;  // how far paint reaches beyond the points
    p.top = Row(minY - reach, static_cast<int>(h));
    p.bottom = Row(maxY + reach, static_cast<int>(h));
}

/// A leaf of a vast size is an ellipse far larger than the picture: drawn by its exact coverage,
/// a circle would sweep its thousands of corners in every band to cover each pixel whole (or, a
/// ring, to cover none), and QPainter would clip and fill a vast path. Bounded the way a too-wide
/// stroke is: a disc whose inscribed circle reaches two pixels beyond the farthest pixel covers
/// every pixel whole, so it is blended over all of them at full coverage, as is a circle's ring
/// whose hole misses the picture; a ring whose hole holds such a circle covers no pixel. Each
/// gives the pixels the shape itself gives.
void BoundVastEllipse(const DrawOperation& op, double scale, double w, double h, double diagonal,
                      Prepared& p) {
    const double l = op.rect.Left * scale, r = op.rect.Right * scale;
    const double t = op.rect.Top * scale, b = op.rect.Bottom * scale;
    const double x = (l + r) / 2, y = (t + b) / 2;
    const double shortest = std::min(std::abs(r - l), std::abs(b - t)) / 2;  // inscribed circle
    if (!std::isfinite(x + y + shortest)) return;
    const bool ring = op.kind == DrawOperation::Kind::DrawEllipse;
    const double pen = ring ? p.thickness : 0;
    // The farthest pixel is at least half the diagonal away.
    if (!(2 * (shortest + pen / 2) > diagonal)) return;
    const double farthest = Farthest(x, y, w, h);
    if (ring && shortest - pen / 2 > farthest + 2) {
        p.way = Prepared::Way::Nothing;
        return;
    }
    // A circle's ring as AddEllipseShape makes it.
    const bool covers =
        !ring ? shortest > farthest + 2
              : p.way == Prepared::Way::Ellipse && shortest + pen / 2 > farthest + 2 &&
                    (shortest <= pen / 2 || shortest - pen / 2 + 2 < Nearest(x, y, w, h));
    if (covers) {
        p.way = Prepared::Way::Cover;
        p.coversAll = op.opacity == 1.0f && (op.color >> 24) == 0xFF;
    }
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

/// Prepares operations first to end - 1 (the first of them a stroke, or the first operation):
/// where each lies, and whether it is drawn from a stamp, by its own coverage or left to the
/// fallback painter.
void Prepare(const PassPicture& picture, double scale, DeviceSize size, size_t first, size_t end,
             const RasterOptions& options, std::vector<Prepared>& prepared) {
    // The stamps this thread made, for this picture and the ones before: they stay where they
    // are, so every band can paint them.
    StrokeMasks& masks = StrokeMasks::ThisThreads();
    LeafSprites& sprites = LeafSprites::ThisThreads(options.moving);
    const double w = size.width, h = size.height, diagonal = std::hypot(w, h);
    for (size_t i = first; i < end; ++i) {
        const DrawOperation& op = picture.operations[i];
        Prepared& p = prepared[i];
        p = Prepared{};
        Place(picture, op, scale, w, h, diagonal, p);
        if (p.bottom < p.top) continue;
        if (op.kind == DrawOperation::Kind::Path) {
            if (!(p.thickness > 0 && std::isfinite(p.thickness))) {
                p.way = Prepared::Way::Fallback;
            } else if (RepeatsOpaqueStroke(picture, i)) {
                p.way = Prepared::Way::Nothing;
            } else if (const StrokeMask* mask =
                           options.moving
                               ? nullptr
                               : masks.Mask(picture, op, scale, p.thickness, p.left, p.y)) {
                p.way = Prepared::Way::Mask;
                p.stamp = mask;
            } else {
                p.way = Prepared::Way::Stroke;
            }
            continue;
        }
        size_t runEnd;
        int left, top;
        if (const LeafSprite* sprite = sprites.Run(picture, scale, i, end, runEnd, left, top)) {
            p.way = Prepared::Way::Sprite;
            p.stamp = sprite;
            p.count = static_cast<uint32_t>(runEnd - i);
            p.left = left;
            p.y = top;
            p.top = top;
            p.bottom = top + sprite->height - 1;
            for (size_t k = i + 1; k < runEnd; ++k) prepared[k] = Prepared{};
            i = runEnd - 1;
            continue;
        }
        p.way = IsOwnEllipse(op, scale) ? Prepared::Way::Ellipse : Prepared::Way::Fallback;
        BoundVastEllipse(op, scale, w, h, diagonal, p);
    }
}

/// The first row of each band and, last, the picture's height: cuts at equal shares of the
/// estimated work, a stroke weighing by its thickness, so that each core gets a fair share (a
/// tree's crown holds most of its strokes). One band per core: every band strokes in full each
/// path that reaches it, so more bands than cores only repeat work.
std::vector<int> BandCuts(const std::vector<Prepared>& prepared, size_t first, size_t end,
                          int height, int bands) {
    // Each operation's work spread over the rows it covers: a fixed part (setting up a stroke or
    // a stamp) and a part that grows with the area a stroke fills.
    std::vector<double> perRow(static_cast<size_t>(height) + 1, 0.0);  // differences
    double total = 0;
    for (size_t i = first; i < end; ++i) {
        const Prepared& p = prepared[i];
        if (p.way == Prepared::Way::Nothing) continue;
        const int top = std::clamp(p.top, 0, height - 1);
        const int bottom = std::clamp(p.bottom, top, height - 1);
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

/// Fills rows first to end - 1 with one colour.
void Fill(const PixelBuffer& target, int first, int end, uint32_t argb) {
    const uint32_t colour = Premultiply(argb);
    const int width = target.size.width;
    // A colour of four equal bytes (white, black, none) is set byte by byte, which the C library
    // does many at a time.
    const uint8_t byte = static_cast<uint8_t>(colour);
    if (colour == byte * 0x01010101u) {
        for (int y = first; y < end; ++y)
            std::memset(target.Row(y), byte, static_cast<size_t>(width) * 4);
        return;
    }
    for (int y = first; y < end; ++y) {
        uint32_t* row = target.Row(y);
        std::fill(row, row + width, colour);
    }
}

/// Paints the operations that reach one band of rows, and only those rows: strokes, discs and
/// rings by their exact coverage (shape_coverage.h) or from stamps made of it, blended here;
/// anything else by the fallback painter, on the whole picture clipped to the band. QPainter
/// steps a one-pixel line anew where it leaves the device, which could move it by a pixel at a
/// band's edge; a clip only drops the pixels outside it. So the bands join without a seam
/// whatever the painter.
class BandPainter {
public:
    BandPainter(const PixelBuffer& target, int top, int bottom, const PassPicture& picture,
                const RasterOptions& options)
        : target(target),
          width(target.size.width),
          top(top),
          bottom(bottom),
          picture(picture),
          scale(options.scale),
          fallback(options.fallback) {
        shape.Clip(width, top, bottom);
        if (options.moving) shape.SetFlattening(kMovingFlattening);
    }

    void Paint(const DrawOperation& op, const Prepared& p) {
        switch (p.way) {
            case Prepared::Way::Nothing:
                break;
            case Prepared::Way::Sprite:
                Sprite(*static_cast<const LeafSprite*>(p.stamp), p.left, p.y);
                break;
            case Prepared::Way::Mask:
                Mask(*static_cast<const StrokeMask*>(p.stamp), p.left, p.y,
                     PremultipliedColour(op.color, op.opacity));
                break;
            case Prepared::Way::Stroke:
                shape.Clear();
                AddPathStroke(shape, picture, op, scale, p.thickness, {0, 0}, line);
                Fill(PremultipliedColour(op.color, op.opacity));
                break;
            case Prepared::Way::Ellipse: {
                const double l = op.rect.Left * scale, r = op.rect.Right * scale;
                const double t = op.rect.Top * scale, b = op.rect.Bottom * scale;
                shape.Clear();
                AddEllipseShape(shape, op, {(l + r) / 2, (t + b) / 2}, std::abs(r - l) / 2,
                                p.thickness);
                Fill(PremultipliedColour(op.color, op.opacity));
                break;
            }
            case Prepared::Way::Cover:
                Cover(PremultipliedColour(op.color, op.opacity));
                break;
            case Prepared::Way::Fallback:
                Fallback(op, p.thickness);
                break;
        }
    }

private:
    void Sprite(const LeafSprite& sprite, int left, int spriteTop) {
        const int from = std::max(0, -left), to = std::min(sprite.width, width - left);
        if (from >= to) return;
        for (int row = std::max(0, top - spriteTop); row < sprite.height; ++row) {
            const int y = spriteTop + row;
            if (y >= bottom) break;
            BlendPixels(target.Row(y) + left + from,
                        sprite.pixels.data() + static_cast<size_t>(row) * sprite.width + from,
                        to - from);
        }
    }

    void Mask(const StrokeMask& mask, int left, int maskTop, uint32_t colour) {
        for (const CoverageRow& row : mask.rows) {
            const int y = maskTop + row.y;
            if (y < top || y >= bottom) continue;
            Blend(y, left + row.x, row.count, mask.coverage.data() + row.first, colour);
        }
    }

    void Cover(uint32_t colour) {
        for (int y = top; y < bottom; ++y) BlendColour(target.Row(y), width, colour);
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
        count = std::min(count, width - x);
        if (count <= 0) return;
        BlendSpan(target.Row(y) + x, coverage, count, colour);
    }

    void Fallback(const DrawOperation& op, double thickness) {
        if (!fallback) return;
        if (!painter) painter = fallback->ForBand(target, top, bottom, picture, scale);
        painter->Paint(op, thickness);
    }

    const PixelBuffer target;
    const int width;
    const int top, bottom;
    const PassPicture& picture;
    const double scale;
    const FallbackPainting* const fallback;
    ShapeCoverage shape;
    std::vector<DevicePoint> line;
    std::unique_ptr<BandFallback> painter;
};

}  // namespace

DeviceSize RasterDeviceSize(const PassPicture& picture, double scale) {
    const double w = std::ceil(picture.width * scale), h = std::ceil(picture.height * scale);
    if (!(w >= 1 && h >= 1 && w <= INT32_MAX && h <= INT32_MAX)) return DeviceSize();
    return DeviceSize{static_cast<int>(w), static_cast<int>(h)};
}

bool RasteriseInto(const PassPicture& picture, const RasterOptions& options,
                   const PixelBuffer& target) {
    const DeviceSize size = RasterDeviceSize(picture, options.scale);
    const DrawnRows drawnBefore = options.drawnRows ? *options.drawnRows : DrawnRows{};
    if (options.drawnRows) *options.drawnRows = DrawnRows{};  // until this picture is finished
    if (size.empty() || target.size != size || !target.bits) return false;

    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    // The rows to clear: all of them, unless the target holds the last picture drawn into it on
    // the same background, whose rows are known.
    int clearTop = 0, clearBottom = size.height;
    if (options.drawnRows && drawnBefore.size == size && drawnBefore.background == background) {
        clearTop = drawnBefore.top;
        clearBottom = drawnBefore.bottom;
    }
    const double scale = options.scale;
    const size_t n = picture.operations.size();
    const int threads = RasterThreadCount();

    // Prepared on every core, in chunks that each begin with a stroke, so that no run of leaves
    // drawn together is cut. The list is kept from one picture to the next on this thread, as
    // a window rasterises picture after picture of one size.
    thread_local std::vector<Prepared> kept;
    std::vector<Prepared>& prepared = kept;  // the pool's threads see this thread's list
    prepared.resize(n);
    std::vector<size_t> chunks{0};
    for (size_t at = kChunk; at < n; at += kChunk) {
        while (at < n && picture.operations[at].kind != DrawOperation::Kind::Path) ++at;
        if (at < n) chunks.push_back(at);
    }
    chunks.push_back(n);
    std::atomic<size_t> nextChunk{0};
    ParallelFor(threads, [&](int) {
        for (size_t c = nextChunk++; c + 1 < chunks.size(); c = nextChunk++)
            Prepare(picture, scale, size, chunks[c], chunks[c + 1], options, prepared);
    });
    size_t firstShown = 0;  // everything before an opaque stroke over the whole picture is hidden
    for (size_t i = n; i-- > 0;)
        if (prepared[i].coversAll) {
            firstShown = i;
            break;
        }

    const int bands = options.bands > 0 ? options.bands : threads;
    const std::vector<int> cuts = BandCuts(prepared, firstShown, n, size.height, bands);
    ParallelFor(static_cast<int>(cuts.size()) - 1, [&](int band) {
        const int y0 = cuts[static_cast<size_t>(band)];
        const int y1 = cuts[static_cast<size_t>(band) + 1];
        Fill(target, std::max(y0, clearTop), std::min(y1, clearBottom), background);
        BandPainter paint(target, y0, y1, picture, options);
        size_t seen = 0;
        for (size_t i = firstShown; i < n; i += prepared[i].count) {
            if (options.stop && (++seen & 1023) == 0 &&
                options.stop->load(std::memory_order_relaxed))
                break;
            const Prepared& p = prepared[i];
            if (p.bottom >= y0 && p.top < y1) paint.Paint(picture.operations[i], p);
        }
    });
    const bool stopped = options.stop && options.stop->load();
    if (options.drawnRows && !stopped) {
        // Every operation paints only within the rows it was placed in.
        int top = size.height, bottom = 0;
        for (size_t i = firstShown; i < n; i += prepared[i].count) {
            const Prepared& p = prepared[i];
            if (p.way == Prepared::Way::Nothing || p.bottom < p.top) continue;
            top = std::min(top, std::max(p.top, 0));
            bottom = std::max(bottom, std::min(p.bottom + 1, size.height));
        }
        *options.drawnRows = DrawnRows{size, background, top, std::max(top, bottom)};
    }
    return !stopped;
}
