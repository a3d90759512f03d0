// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/leaf_sprites.h"

#include <algorithm>
#include <cmath>

#include "render/coverage_blending.h"

namespace {

/// A sprite is only worth it for small circles: large ones are few, and painting a sprite of
/// their square costs about what working out their coverage does.
constexpr double kLargestSide = 64;
/// Circles around different centres are drawn together along this many lines across each pixel
/// row, as finely as the reference the rasteriser is measured against.
constexpr int kSamples = 16;

using Circle = LeafSprite::Circle;
using Key = LeafSprite::Key;
constexpr size_t kMostInRun = LeafSprite::kMostInRun;

/// x as a float, when a float holds it exactly.
bool Exactly(double x, float& f) {
    f = static_cast<float>(x);
    return static_cast<double>(f) == x;
}

/// Premultiplied colour channels from 0 to 1: blue, green, red, alpha.
struct Colour {
    float c[4] = {0, 0, 0, 0};
};

Colour FromArgb(uint32_t premultiplied) {
    Colour out;
    for (int i = 0; i < 4; ++i)
        out.c[i] = static_cast<float>((premultiplied >> (8 * i)) & 0xff) / 255;
    return out;
}

/// `top` painted over `below`.
Colour Over(const Colour& top, const Colour& below) {
    Colour out;
    for (int i = 0; i < 4; ++i) out.c[i] = top.c[i] + below.c[i] * (1 - top.c[3]);
    return out;
}

uint32_t ToArgb(const Colour& colour) {
    uint32_t channel[4];
    for (int i = 0; i < 4; ++i)
        channel[i] = static_cast<uint32_t>(std::clamp(colour.c[i] * 255 + 0.5f, 0.0f, 255.0f));
    for (int i = 0; i < 3; ++i) channel[i] = std::min(channel[i], channel[3]);
    return channel[0] | channel[1] << 8 | channel[2] << 16 | channel[3] << 24;
}

/// The sprite's pixels where all circles share one centre (at `centre` in the sprite): for each
/// ring of radii between neighbouring edges, its exact share of each pixel times the colour the
/// circles covering it make.
void Concentric(const Key& key, DevicePoint centre, ShapeCoverage& shape, LeafSprite& sprite) {
    std::vector<double> edges;
    for (size_t i = 0; i < key.count; ++i) {
        if (key.circles[i].inner > 0) edges.push_back(key.circles[i].inner);
        edges.push_back(key.circles[i].outer);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const size_t size = sprite.pixels.size();
    std::vector<Colour> sum(size);
    std::vector<float> inside(size, 0.0f), outside(size);
    shape.Clip(sprite.width, 0, sprite.height);
    double from = 0;
    for (const double to : edges) {
        std::fill(outside.begin(), outside.end(), 0.0f);
        shape.Clear();
        shape.AddCircle(centre, to);
        shape.Sweep();
        for (const CoverageRow& row : shape.rows()) {
            const uint8_t* c = shape.coverage(row);
            for (int x = 0; x < row.count; ++x)
                outside[static_cast<size_t>(row.y) * static_cast<size_t>(sprite.width) +
                        static_cast<size_t>(row.x + x)] = static_cast<float>(c[x]) / 255;
        }
        Colour colour;
        for (size_t i = 0; i < key.count; ++i)
            if (key.circles[i].inner <= from && to <= key.circles[i].outer)
                colour = Over(FromArgb(static_cast<uint32_t>(key.circles[i].colour)), colour);
        for (size_t p = 0; p < size; ++p) {
            const float share = std::max(0.0f, outside[p] - inside[p]);
            for (int i = 0; i < 4; ++i) sum[p].c[i] += share * colour.c[i];
        }
        std::swap(inside, outside);
        from = to;
    }
    for (size_t p = 0; p < size; ++p) sprite.pixels[p] = ToArgb(sum[p]);
}

/// The sprite's pixels where the circles lie around different centres (offset by `origin` in
/// the sprite): each pixel row is sampled along kSamples lines, on each of which the circles
/// cut the line into pieces of one colour each, the colour the circles covering that piece make;
/// a pixel takes each piece by the length of it that lies within the pixel.
void Sampled(const Key& key, DevicePoint origin, LeafSprite& sprite) {
    Colour colours[kMostInRun];
    for (size_t i = 0; i < key.count; ++i)
        colours[i] = FromArgb(static_cast<uint32_t>(key.circles[i].colour));
    std::vector<Colour> sum(sprite.pixels.size());
    std::vector<double> cuts;
    const float weight = 1.0f / kSamples;
    for (int y = 0; y < sprite.height; ++y) {
        Colour* row = sum.data() + static_cast<size_t>(y) * static_cast<size_t>(sprite.width);
        for (int s = 0; s < kSamples; ++s) {
            const double py = y + (s + 0.5) / kSamples - origin.y;
            cuts.clear();
            for (size_t i = 0; i < key.count; ++i) {
                const Circle& c = key.circles[i];
                const double dy = py - c.y;
                if (std::abs(dy) >= c.outer) continue;
                const double out = std::sqrt(c.outer * c.outer - dy * dy);
                cuts.push_back(c.x - out);
                cuts.push_back(c.x + out);
                if (std::abs(dy) < c.inner) {
                    const double in = std::sqrt(c.inner * c.inner - dy * dy);
                    cuts.push_back(c.x - in);
                    cuts.push_back(c.x + in);
                }
            }
            std::sort(cuts.begin(), cuts.end());
            for (size_t j = 0; j + 1 < cuts.size(); ++j) {
                const double a = cuts[j] + origin.x, b = cuts[j + 1] + origin.x;
                if (!(a < b)) continue;
                const double mx = 0.5 * (cuts[j] + cuts[j + 1]);
                Colour here;
                for (size_t i = 0; i < key.count; ++i) {
                    const Circle& c = key.circles[i];
                    const double d2 = (mx - c.x) * (mx - c.x) + (py - c.y) * (py - c.y);
                    if (d2 < c.outer * c.outer && d2 >= c.inner * c.inner)
                        here = Over(colours[i], here);
                }
                if (here.c[3] == 0 && here.c[0] == 0 && here.c[1] == 0 && here.c[2] == 0) continue;
                for (int x = static_cast<int>(std::floor(a)); x < b; ++x) {
                    const float share =
                        static_cast<float>(std::min<double>(b, x + 1) - std::max<double>(a, x)) *
                        weight;
                    for (int i = 0; i < 4; ++i) row[x].c[i] += here.c[i] * share;
                }
            }
        }
    }
    for (size_t p = 0; p < sum.size(); ++p) sprite.pixels[p] = ToArgb(sum[p]);
}

}  // namespace

LeafSprite SpriteFrame(const Key& key) {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (size_t i = 0; i < key.count; ++i) {
        const Circle& c = key.circles[i];
        left = std::min<double>(left, c.x - c.outer);
        top = std::min<double>(top, c.y - c.outer);
        right = std::max<double>(right, c.x + c.outer);
        bottom = std::max<double>(bottom, c.y + c.outer);
    }
    // One pixel to spare around the circles.
    LeafSprite sprite;
    sprite.left = static_cast<int>(std::floor(left)) - 1;
    sprite.top = static_cast<int>(std::floor(top)) - 1;
    sprite.width = (static_cast<int>(std::ceil(right)) + 1 - sprite.left + 3) / 4 * 4;
    sprite.height = static_cast<int>(std::ceil(bottom)) + 1 - sprite.top;
    return sprite;
}

void MakeSprite(const Key& key, ShapeCoverage& shape, LeafSprite& sprite) {
    const LeafSprite frame = SpriteFrame(key);
    sprite.left = frame.left;
    sprite.top = frame.top;
    sprite.width = frame.width;
    sprite.height = frame.height;
    sprite.pixels.assign(static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height), 0);
    bool concentric = true;
    for (size_t i = 1; i < key.count; ++i)
        concentric = concentric && key.circles[i].x == key.circles[0].x &&
                     key.circles[i].y == key.circles[0].y;
    const DevicePoint origin{-static_cast<double>(sprite.left), -static_cast<double>(sprite.top)};
    if (concentric)
        Concentric(key, {origin.x + key.circles[0].x, origin.y + key.circles[0].y}, shape, sprite);
    else
        Sampled(key, origin, sprite);
}

bool IsOwnEllipse(const DrawOperation& op, double scale) {
    const double w = std::abs(op.rect.Right * scale - op.rect.Left * scale);
    const double h = std::abs(op.rect.Bottom * scale - op.rect.Top * scale);
    if (!(std::abs(w - h) <= 1e-9 * std::max(1.0, w))) return false;
    return op.kind == DrawOperation::Kind::FillEllipse || op.thickness * scale > 0;
}

void AddEllipseShape(ShapeCoverage& shape, const DrawOperation& op, DevicePoint centre,
                     double radius, double penWidth) {
    if (op.kind == DrawOperation::Kind::FillEllipse) {
        shape.AddCircle(centre, radius);
        return;
    }
    shape.AddCircle(centre, radius + penWidth / 2);
    if (radius > penWidth / 2) shape.AddCircle(centre, radius - penWidth / 2, /*hole=*/true);
}

bool LeafRunOf(const PassPicture& picture, double scale, size_t first, size_t limit, Key& run,
               size_t& end, int& pixelLeft, int& pixelTop) {
    run = Key{};
    double firstX = 0, firstY = 0;  // the first circle's centre
    double pixelX = 0, pixelY = 0;  // the whole device pixel it lies in
    size_t i = first;
    for (; i < limit && run.count < kMostInRun; ++i) {
        const DrawOperation& op = picture.operations[i];
        if (op.kind == DrawOperation::Kind::Path || !IsOwnEllipse(op, scale)) break;
        const double l = op.rect.Left * scale, r = op.rect.Right * scale;
        const double radius = std::abs(r - l) / 2;
        const double pen = op.kind == DrawOperation::Kind::DrawEllipse ? op.thickness * scale : 0;
        const double cx = (l + r) / 2, cy = (op.rect.Top * scale + op.rect.Bottom * scale) / 2;
        // Far outside any picture, or too large: drawn on its own.
        if (!(2 * radius + pen <= kLargestSide && std::abs(cx) < 1e9 && std::abs(cy) < 1e9)) break;
        if (run.count == 0) {
            firstX = cx;
            firstY = cy;
            pixelX = std::floor(cx);
            pixelY = std::floor(cy);
        } else if (!(std::abs(cx - firstX) <= LeafSprite::kFarthestCentre &&
                     std::abs(cy - firstY) <= LeafSprite::kFarthestCentre)) {
            break;
        }
        Circle& c = run.circles[run.count];
        if (!Exactly(cx - pixelX, c.x) || !Exactly(cy - pixelY, c.y) ||
            !Exactly(pen > 0 ? std::max(0.0, radius - pen / 2) : 0, c.inner) ||
            !Exactly(radius + pen / 2, c.outer)) {
            c = Circle{};
            break;
        }
        c.colour = PremultipliedColour(op.color, op.opacity);
        ++run.count;
    }
    if (run.count == 0) return false;
    end = i;
    pixelLeft = static_cast<int>(pixelX);
    pixelTop = static_cast<int>(pixelY);
    return true;
}
