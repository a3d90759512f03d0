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
#include "render/prepared_operations.h"
#include "render/raster_context.h"
#include "render/raster_threads.h"
#include "render/shape_coverage.h"
#include "render/stroke_masks.h"

namespace {

/// The fewest rows a band has.
constexpr int kFewestBandRows = 24;

/// BandCuts weighs work in units of filling this many pixels of a stroke (its thickness times
/// its rows); setting a stroke or a stamp up costs kSetUpUnits of them.
constexpr double kPixelsPerUnit = 32;
constexpr double kSetUpUnits = 2;

/// A band looks whether it was told to stop once every this many operations: often enough to
/// stop within a millisecond, seldom enough to cost nothing.
constexpr size_t kStopCheckEvery = 1024;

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
        const double weight = kSetUpUnits + p.thickness * tall / kPixelsPerUnit;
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

    /// Paints operation i, prepared as p.
    void Paint(size_t i, const Prepared& p) {
        const DrawOperation& op = picture.operations[i];
        switch (p.way) {
            case Prepared::Way::Nothing:
                break;
            case Prepared::Way::Sprite:
                Sprite(p.stamp ? *static_cast<const LeafSprite*>(p.stamp) : OwnSprite(i, p), p.left,
                       p.y);
                break;
            case Prepared::Way::Mask: {
                const StrokeMask& mask =
                    p.stamp ? *static_cast<const StrokeMask*>(p.stamp) : OwnMask(op, p);
                Mask(mask, p.left + mask.left, p.y + mask.top,
                     PremultipliedColour(op.color, op.opacity));
                break;
            }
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
    /// The stamps of a picture that has made a budget's worth of new ones: worked out here,
    /// from the operations, the same as the ones the context keeps.
    const LeafSprite& OwnSprite(size_t i, const Prepared& p) {
        LeafSprite::Key key;
        size_t end;
        int x, y;
        LeafRunOf(picture, scale, i, i + p.count, key, end, x, y);
        MakeSprite(key, stampShape, ownSprite);
        return ownSprite;
    }
    const StrokeMask& OwnMask(const DrawOperation& op, const Prepared& p) {
        StrokeMask::Key key;
        int x, y;
        MaskKeyOf(picture, op, scale, p.thickness, key, x, y);
        MakeMask(key, stampShape, line, ownMask);
        return ownMask;
    }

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
    ShapeCoverage stampShape;
    LeafSprite ownSprite;
    StrokeMask ownMask;
};

/// The stores' side of one picture: its new stamps join the context when it is finished, also
/// when it throws.
class PictureStamps {
public:
    PictureStamps(RasterContext& context, bool moving, int workers)
        : masks(context.masks), sprites(context.Sprites(moving)) {
        masks.BeginPicture(workers);
        sprites.BeginPicture(workers);
    }
    ~PictureStamps() {
        masks.EndPicture();
        sprites.EndPicture();
    }

private:
    StampStore<StrokeMask::Key, StrokeMask>& masks;
    StampStore<LeafSprite::Key, LeafSprite>& sprites;
};

/// The colour the picture is drawn on.
uint32_t BackgroundOf(const PassPicture& picture, const RasterOptions& options) {
    return options.background ? *options.background : (picture.cleared ? picture.background : 0);
}

/// The first operation that shows: everything before an opaque stroke over the whole picture
/// is hidden by it.
size_t FirstShown(const std::vector<Prepared>& prepared) {
    for (size_t i = prepared.size(); i-- > 0;)
        if (prepared[i].coversAll) return i;
    return 0;
}

/// The rows to clear, top to bottom - 1: all of them, unless the target holds the last picture
/// drawn into it on the same background, whose rows are known.
struct Rows {
    int top = 0, bottom = 0;
};
Rows RowsToClear(const DrawnRows& before, DeviceSize size, uint32_t background,
                 const RasterOptions& options) {
    if (options.drawnRows && before.size == size && before.background == background)
        return {before.top, before.bottom};
    return {0, size.height};
}

/// The rows the picture's operations reach: each paints only within the rows it was placed in.
Rows RowsDrawn(const std::vector<Prepared>& prepared, size_t firstShown, int height) {
    int top = height, bottom = 0;
    for (size_t i = firstShown; i < prepared.size(); i += prepared[i].count) {
        const Prepared& p = prepared[i];
        if (p.way == Prepared::Way::Nothing || p.bottom < p.top) continue;
        top = std::min(top, std::max(p.top, 0));
        bottom = std::max(bottom, std::min(p.bottom + 1, height));
    }
    return {top, std::max(top, bottom)};
}

/// Clears and paints every band, each on a core of its own.
void PaintBands(const PassPicture& picture, const RasterOptions& options,
                const std::vector<Prepared>& prepared, size_t firstShown, Rows clear,
                uint32_t background, const PixelBuffer& target, int bands) {
    const std::vector<int> cuts =
        BandCuts(prepared, firstShown, prepared.size(), target.size.height, bands);
    ParallelFor(static_cast<int>(cuts.size()) - 1, [&](int band) {
        const int y0 = cuts[static_cast<size_t>(band)];
        const int y1 = cuts[static_cast<size_t>(band) + 1];
        Fill(target, std::max(y0, clear.top), std::min(y1, clear.bottom), background);
        BandPainter paint(target, y0, y1, picture, options);
        size_t seen = 0;
        for (size_t i = firstShown; i < prepared.size(); i += prepared[i].count) {
            if (options.stop && ++seen % kStopCheckEvery == 0 &&
                options.stop->load(std::memory_order_relaxed))
                break;
            const Prepared& p = prepared[i];
            if (p.bottom >= y0 && p.top < y1) paint.Paint(i, p);
        }
    });
}

/// The list operations are prepared into, kept from one picture to the next: a window
/// rasterises picture after picture of one size.
struct PreparedList {
    std::vector<Prepared> items;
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
    const DrawnRows before = options.drawnRows ? *options.drawnRows : DrawnRows{};
    if (options.drawnRows) *options.drawnRows = DrawnRows{};  // until this picture is finished
    if (size.empty() || target.size != size || !target.bits) return false;

    RasterContext& context = options.context ? *options.context : RasterContext::OfThisThread();
    std::vector<Prepared>& prepared = context.Kept<PreparedList>().items;
    const int threads = RasterThreadCount();
    const uint32_t background = BackgroundOf(picture, options);
    {
        PictureStamps stamps(context, options.moving, threads);
        PrepareOperations(picture, options.scale, size, options.moving, context, threads, prepared);
        const size_t firstShown = FirstShown(prepared);
        PaintBands(picture, options, prepared, firstShown,
                   RowsToClear(before, size, background, options), background, target,
                   options.bands > 0 ? options.bands : threads);
    }
    if (options.stop && options.stop->load()) return false;
    if (options.drawnRows) {
        const Rows drawn = RowsDrawn(prepared, FirstShown(prepared), size.height);
        *options.drawnRows = DrawnRows{size, background, drawn.top, drawn.bottom};
    }
    return true;
}
