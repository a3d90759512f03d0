// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ellipse_sprites.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "render/operation_painting.h"

namespace {

/// A stamp is only worth it for small ellipses: large ones are few and a copy of their square
/// costs about what drawing them does.
constexpr double kLargestSide = 64;

// Everything that decides a stamp's pixels: kind, colour, opacity, device thickness and size, and
// the fraction of a pixel where it starts. The whole-pixel position is left out, so ellipses that
// differ only by it share one stamp.
struct Key {
    DrawOperation::Kind kind;
    uint32_t color;
    float opacity;
    double thickness, width, height, fracX, fracY;

    // Equal only when every byte matches, padding included, which is why keys are zeroed with
    // memset before they are filled.
    bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) == 0; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        const auto* p = reinterpret_cast<const unsigned char*>(&k);
        size_t h = 1469598103934665603ull;
        // An FNV-1a hash over the same bytes the comparison uses, so equal keys always hash alike.
        for (size_t i = 0; i < sizeof(Key); ++i) h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }
};

}  // namespace

EllipseSprites::EllipseSprites(const PassPicture& picture, double scale)
    : placed(picture.operations.size()) {
    std::unordered_map<Key, int32_t, KeyHash> known;
    std::vector<std::pair<Key, size_t>> firstUse;
    size_t ellipses = 0;
    for (size_t i = 0; i < picture.operations.size(); ++i) {
        const DrawOperation& op = picture.operations[i];
        // Every operation that is not a path is treated as an ellipse, filled or stroked.
        if (op.kind == DrawOperation::Kind::Path) continue;
        ++ellipses;
        const QRectF r = DeviceRect(op.rect, scale);
        const double thickness =
            op.kind == DrawOperation::Kind::DrawEllipse ? op.thickness * scale : 0.0;
        // The negated test also sends NaN sizes to be drawn in place. For example, width 60 with
        // thickness 6 gives 66 > 64, so that ellipse is drawn in place.
        if (!(r.width() + thickness <= kLargestSide && r.height() + thickness <= kLargestSide))
            continue;
        const double fx = std::floor(r.left()), fy = std::floor(r.top());
        Key key;
        std::memset(&key, 0, sizeof key);  // padding takes part in the comparison
        key.kind = op.kind;
        key.color = op.color;
        key.opacity = op.opacity;
        key.thickness = thickness;
        key.width = r.width();
        key.height = r.height();
        key.fracX = r.left() - fx;
        key.fracY = r.top() - fy;
        // Half the stroke rounded up, plus 2 pixels for the antialiased edge. For example,
        // thickness 3 gives ceil(1.5) + 2 = 4.
        const int pad = static_cast<int>(std::ceil(thickness / 2)) + 2;
        auto found = known.find(key);
        if (found == known.end()) {
            found = known.emplace(key, static_cast<int32_t>(firstUse.size())).first;
            firstUse.emplace_back(key, i);
        }
        placed[i].sprite = found->second;
        placed[i].topLeft = QPoint(static_cast<int>(fx) - pad, static_cast<int>(fy) - pad);
    }
    // Few repeats: drawing each stamp would cost about what drawing the ellipses does.
    if (firstUse.size() * 4 > ellipses) {
        // With every sprite set to -1, Stamp returns null for every operation.
        for (Placed& p : placed) p.sprite = -1;
        return;
    }

    sprites.reserve(firstUse.size());
    QPainterPath scratch;
    for (const auto& [key, index] : firstUse) {
        // Colour and cap are taken from the first operation that used the key.
        const DrawOperation& op = picture.operations[index];
        const int pad = static_cast<int>(std::ceil(key.thickness / 2)) + 2;
        // For example, fracX 0.3, width 10.5 and pad 2 give ceil(10.8) + 4 + 1 = 16 pixels across.
        QImage sprite(static_cast<int>(std::ceil(key.fracX + key.width)) + 2 * pad + 1,
                      static_cast<int>(std::ceil(key.fracY + key.height)) + 2 * pad + 1,
                      QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ellipse is drawn at pad plus the fraction. Placing the stamp at floor minus pad then
        // puts the ellipse back at its own device position.
        const QRectF at(pad + key.fracX, pad + key.fracY, key.width, key.height);
        if (op.kind == DrawOperation::Kind::FillEllipse) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(OperationColour(op));
        } else {
            QPen pen(OperationColour(op), key.thickness);
            pen.setCapStyle(op.cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(at);
        painter.end();
        sprites.push_back(std::move(sprite));
    }
}

const QImage* EllipseSprites::Stamp(size_t index, QPoint& topLeft) const {
    // An index past the operations, or an operation without a stamp, gives null and leaves topLeft
    // unset.
    if (index >= placed.size() || placed[index].sprite < 0) return nullptr;
    topLeft = placed[index].topLeft;
    return &sprites[static_cast<size_t>(placed[index].sprite)];
}
