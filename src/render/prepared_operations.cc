// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/prepared_operations.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "render/leaf_sprites.h"
#include "render/raster_context.h"
#include "render/raster_threads.h"
#include "render/stroke_masks.h"

namespace {

/// Operations prepared together on one thread.
constexpr size_t kChunk = 4096;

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

/// One worker's way to the context's stamps, and its room to make new ones in.
class StampMaker {
public:
    StampMaker(RasterContext& context, bool moving, int worker)
        : context(context), moving(moving), worker(worker) {}

    const StrokeMask* Mask(const StrokeMask::Key& key) {
        return context.masks.Get(key, worker,
                                 [&](StrokeMask& mask) { MakeMask(key, shape, line, mask); });
    }
    const LeafSprite* Sprite(const LeafSprite::Key& key) {
        return context.Sprites(moving).Get(
            key, worker, [&](LeafSprite& sprite) { MakeSprite(key, shape, sprite); });
    }

private:
    RasterContext& context;
    const bool moving;
    const int worker;
    ShapeCoverage shape;
    std::vector<DevicePoint> line;
};

/// A stroke: left out where it repeats the one before, from a mask where it is small and still,
/// else by its own coverage; the fallback painter's where it has no width.
void PrepareStroke(const PassPicture& picture, size_t i, double scale, bool moving,
                   StampMaker& stamps, Prepared& p) {
    if (!(p.thickness > 0 && std::isfinite(p.thickness))) {
        p.way = Prepared::Way::Fallback;
        return;
    }
    if (RepeatsOpaqueStroke(picture, i)) {
        p.way = Prepared::Way::Nothing;
        return;
    }
    StrokeMask::Key key;
    int x, y;
    if (moving || !MaskKeyOf(picture, picture.operations[i], scale, p.thickness, key, x, y)) {
        p.way = Prepared::Way::Stroke;
        return;
    }
    p.way = Prepared::Way::Mask;
    p.stamp = stamps.Mask(key);
    p.left = x;
    p.y = y;
}

/// A leaf or a flower: with the circles drawn together with it, from their sprite, where they
/// are small; else on its own. Returns the last operation it prepared.
size_t PrepareCircles(const PassPicture& picture, size_t i, size_t end, double scale,
                      DeviceSize size, StampMaker& stamps, std::vector<Prepared>& prepared) {
    const DrawOperation& op = picture.operations[i];
    Prepared& p = prepared[i];
    LeafSprite::Key key;
    size_t runEnd;
    int x, y;
    if (!LeafRunOf(picture, scale, i, end, key, runEnd, x, y)) {
        p.way = IsOwnEllipse(op, scale) ? Prepared::Way::Ellipse : Prepared::Way::Fallback;
        const double w = size.width, h = size.height;
        BoundVastEllipse(op, scale, w, h, std::hypot(w, h), p);
        return i;
    }
    const LeafSprite* sprite = stamps.Sprite(key);
    const LeafSprite frame = sprite ? LeafSprite{} : SpriteFrame(key);
    const LeafSprite& placed = sprite ? *sprite : frame;
    p.way = Prepared::Way::Sprite;
    p.stamp = sprite;
    p.count = static_cast<uint32_t>(runEnd - i);
    p.left = x + placed.left;
    p.y = y + placed.top;
    p.top = p.y;
    p.bottom = p.y + placed.height - 1;
    for (size_t k = i + 1; k < runEnd; ++k) prepared[k] = Prepared{};
    return runEnd - 1;
}

/// Prepares operations first to end - 1 (the first of them a stroke, or the first operation).
void PrepareChunk(const PassPicture& picture, double scale, DeviceSize size, bool moving,
                  size_t first, size_t end, StampMaker& stamps, std::vector<Prepared>& prepared) {
    const double w = size.width, h = size.height, diagonal = std::hypot(w, h);
    for (size_t i = first; i < end; ++i) {
        const DrawOperation& op = picture.operations[i];
        Prepared& p = prepared[i];
        p = Prepared{};
        Place(picture, op, scale, w, h, diagonal, p);
        if (p.bottom < p.top) continue;
        if (op.kind == DrawOperation::Kind::Path)
            PrepareStroke(picture, i, scale, moving, stamps, p);
        else
            i = PrepareCircles(picture, i, end, scale, size, stamps, prepared);
    }
}

/// Where the chunks begin, and, last, the count of operations: a chunk begins with a stroke.
std::vector<size_t> ChunkStarts(const PassPicture& picture) {
    const size_t n = picture.operations.size();
    std::vector<size_t> starts{0};
    for (size_t at = kChunk; at < n; at += kChunk) {
        while (at < n && picture.operations[at].kind != DrawOperation::Kind::Path) ++at;
        if (at < n) starts.push_back(at);
    }
    starts.push_back(n);
    return starts;
}

}  // namespace

void PrepareOperations(const PassPicture& picture, double scale, DeviceSize size, bool moving,
                       RasterContext& context, int workers, std::vector<Prepared>& prepared) {
    prepared.resize(picture.operations.size());
    const std::vector<size_t> chunks = ChunkStarts(picture);
    std::atomic<size_t> next{0};
    ParallelFor(workers, [&](int worker) {
        StampMaker stamps(context, moving, worker);
        for (size_t c = next++; c + 1 < chunks.size(); c = next++)
            PrepareChunk(picture, scale, size, moving, chunks[c], chunks[c + 1], stamps, prepared);
    });
}
