// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/leaf_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "render/coverage_blending.h"
#include "render/operation_painting.h"

namespace {

/// A sprite is only worth it for small circles: large ones are few, and painting a sprite of
/// their square costs about what working out their coverage does.
constexpr double kLargestSide = 64;
/// The most circles drawn together; a longer run around one centre is cut into runs this long.
constexpr size_t kMostInRun = 8;

/// One circle of a run: the radii its disc or ring covers, and its premultiplied colour.
struct Circle {
    double inner, outer;
    uint64_t colour;  ///< 64 bits so that a key holds no padding
};

/// Compared and hashed byte for byte: made as Key{}, every unused byte is zero.
struct Key {
    double fracX, fracY;  ///< the centre's place within its device pixel
    uint64_t count;
    Circle circles[kMostInRun];

    bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) == 0; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t words[sizeof(Key) / 8];
        std::memcpy(words, &k, sizeof words);
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (uint64_t w : words) h = (h ^ w) * 0xD6E8FEB86659FD93ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
static_assert(sizeof(Key) % 8 == 0, "a key is hashed word by word");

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

LeafSprite MakeSprite(const Key& key, ShapeCoverage& shape) {
    double largest = 0;
    std::vector<double> edges;
    for (size_t i = 0; i < key.count; ++i) {
        largest = std::max(largest, key.circles[i].outer);
        if (key.circles[i].inner > 0) edges.push_back(key.circles[i].inner);
        edges.push_back(key.circles[i].outer);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const int pad = static_cast<int>(std::ceil(largest)) + 1;
    LeafSprite sprite;
    sprite.width = sprite.height = 2 * pad + 1;
    const size_t size = static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height);
    const DevicePoint centre{pad + key.fracX, pad + key.fracY};
    shape.Clip(sprite.width, 0, sprite.height);

    // Each band of radii between two neighbouring edges is covered by some of the circles; its
    // share of a pixel is the disc out to its outer edge less the disc out to its inner one.
    std::vector<Colour> sum(size);
    std::vector<float> inside(size, 0.0f), outside(size);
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
    sprite.pixels.resize(size);
    for (size_t p = 0; p < size; ++p) {
        uint32_t channel[4];
        for (int i = 0; i < 4; ++i)
            channel[i] = static_cast<uint32_t>(std::clamp(sum[p].c[i] * 255 + 0.5f, 0.0f, 255.0f));
        for (int i = 0; i < 3; ++i) channel[i] = std::min(channel[i], channel[3]);
        sprite.pixels[p] = channel[0] | channel[1] << 8 | channel[2] << 16 | channel[3] << 24;
    }
    return sprite;
}

}  // namespace

bool IsOwnEllipse(const DrawOperation& op, double scale) {
    const QRectF r = DeviceRect(op.rect, scale);
    if (!(std::abs(r.width() - r.height()) <= 1e-9 * std::max(1.0, r.width()))) return false;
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

LeafSprites::LeafSprites(const PassPicture& picture, double scale)
    : placed(picture.operations.size()) {
    std::unordered_map<Key, int32_t, KeyHash> known;
    Key last{};
    int32_t lastSprite = -1;
    ShapeCoverage shape;

    Key run{};
    size_t first = 0;
    double runX = 0, runY = 0;
    auto finish = [&] {
        if (run.count == 0) return;
        int32_t sprite = lastSprite;
        if (sprite < 0 || !(run == last)) {
            auto found = known.find(run);
            if (found == known.end()) {
                sprites.push_back(MakeSprite(run, shape));
                found = known.emplace(run, static_cast<int32_t>(sprites.size() - 1)).first;
            }
            sprite = found->second;
            last = run;
            lastSprite = sprite;
        }
        const int pad = (sprites[static_cast<size_t>(sprite)].width - 1) / 2;
        placed[first] = {sprite, static_cast<uint32_t>(run.count),
                         static_cast<int32_t>(std::floor(runX)) - pad,
                         static_cast<int32_t>(std::floor(runY)) - pad};
        run = Key{};
    };

    for (size_t i = 0; i < picture.operations.size(); ++i) {
        const DrawOperation& op = picture.operations[i];
        if (op.kind == DrawOperation::Kind::Path || !IsOwnEllipse(op, scale)) {
            finish();
            continue;
        }
        const QRectF r = DeviceRect(op.rect, scale);
        const double radius = r.width() / 2;
        const double pen = op.kind == DrawOperation::Kind::DrawEllipse ? op.thickness * scale : 0;
        const double cx = r.center().x(), cy = r.center().y();
        // Far outside any picture, or too large: drawn on its own.
        if (!(2 * radius + pen <= kLargestSide && std::abs(cx) < 1e9 && std::abs(cy) < 1e9)) {
            finish();
            continue;
        }
        if (run.count == kMostInRun || (run.count > 0 && !(cx == runX && cy == runY))) finish();
        if (run.count == 0) {
            first = i;
            runX = cx;
            runY = cy;
            run.fracX = cx - std::floor(cx);
            run.fracY = cy - std::floor(cy);
        }
        Circle& c = run.circles[run.count++];
        c.inner = pen > 0 ? std::max(0.0, radius - pen / 2) : 0;
        c.outer = radius + pen / 2;
        c.colour = PremultipliedColour(op.color, op.opacity);
    }
    finish();
}

const LeafSprite* LeafSprites::Sprite(size_t index, int& left, int& top, size_t& end) const {
    if (index >= placed.size() || placed[index].sprite < 0) return nullptr;
    left = placed[index].left;
    top = placed[index].top;
    end = index + placed[index].count;
    return &sprites[static_cast<size_t>(placed[index].sprite)];
}
