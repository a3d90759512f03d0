// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/stroke_masks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// A mask is only worth it for a small stroke: large ones are few and seldom repeat.
constexpr double kLargestSide = 32;
/// The most masks one thread keeps (a few megabytes).
constexpr size_t kMostMasks = size_t{1} << 16;

/// x as a float, when a float holds it exactly.
bool Exactly(double x, float& f) {
    f = static_cast<float>(x);
    return static_cast<double>(f) == x;
}

}  // namespace

StrokeMasks& StrokeMasks::ThisThreads() {
    thread_local StrokeMasks masks;
    return masks;
}

void AddPathStroke(ShapeCoverage& shape, const PassPicture& picture, const DrawOperation& op,
                   double scale, double thickness, DevicePoint offset,
                   std::vector<DevicePoint>& line) {
    const Path::Element* e = picture.elements.data() + op.firstElement;
    line.clear();
    auto finish = [&] {
        shape.AddStroke(line.data(), line.size(), thickness / 2, op.cap == StrokeCap::Round);
        line.clear();
    };
    auto at = [&](PointF p) { return DevicePoint{p.X * scale - offset.x, p.Y * scale - offset.y}; };
    for (uint32_t i = 0; i < op.elementCount; ++i) {
        const PointF* q = e[i].points;
        switch (e[i].kind) {
            case Path::Kind::MoveTo:
                finish();
                line.push_back(at(q[0]));
                break;
            case Path::Kind::LineTo:
                if (line.empty()) line.push_back(at({0, 0}));
                line.push_back(at(q[0]));
                break;
            case Path::Kind::CurveTo:
                if (line.empty()) line.push_back(at({0, 0}));
                FlattenCubic(line.back(), at(q[0]), at(q[1]), at(q[2]), line);
                break;
        }
    }
    finish();
}

const StrokeMask* StrokeMasks::Mask(const PassPicture& picture, const DrawOperation& op,
                                    double scale, double thickness, int& left, int& top) {
    if (op.kind != DrawOperation::Kind::Path || op.elementCount < 1 || op.elementCount > 2)
        return nullptr;
    const Path::Element* e = picture.elements.data() + op.firstElement;
    if (e[0].kind != Path::Kind::MoveTo || !(thickness > 0 && thickness <= kLargestSide))
        return nullptr;
    const double x0 = std::floor(e[0].points[0].X * scale);
    const double y0 = std::floor(e[0].points[0].Y * scale);
    if (!(std::abs(x0) < 1e9 && std::abs(y0) < 1e9)) return nullptr;
    Key key{};
    if (!Exactly(thickness, key.thickness)) return nullptr;
    key.shape = static_cast<uint32_t>(op.cap);
    double lo = 0, hi = 0, high = 0, low = 0;
    int n = 0;
    for (uint32_t k = 0; k < op.elementCount; ++k) {
        key.shape |= static_cast<uint32_t>(e[k].kind) << (8 * (k + 1));
        for (int j = 0; j < (e[k].kind == Path::Kind::CurveTo ? 3 : 1); ++j) {
            const double x = e[k].points[j].X * scale - x0, y = e[k].points[j].Y * scale - y0;
            if (!Exactly(x, key.points[n++]) || !Exactly(y, key.points[n++])) return nullptr;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            high = std::min(high, y);
            low = std::max(low, y);
        }
    }
    if (!(hi - lo + thickness <= kLargestSide && low - high + thickness <= kLargestSide))
        return nullptr;
    const uint64_t hash = StampTable<Key>::Hash(key);
    int32_t index = table.Find(key, hash);
    if (index < 0) {
        if (masks.size() >= kMostMasks) return nullptr;
        // Drawn in a picture of its own around the start, which every point lies within
        // kLargestSide of, from the key alone: a mask is the same whichever stroke made it.
        StrokeMask& mask = masks.emplace_back();
        const int reach = static_cast<int>(std::ceil(thickness / 2)) + 1;
        mask.left = mask.top = -static_cast<int>(kLargestSide) - reach;
        const int side = 2 * (static_cast<int>(kLargestSide) + reach);
        shape.Clip(side, 0, side);
        shape.Clear();
        auto at = [&](int j) {
            return DevicePoint{static_cast<double>(key.points[2 * j]) - mask.left,
                               static_cast<double>(key.points[2 * j + 1]) - mask.top};
        };
        line.assign(1, at(0));
        if (op.elementCount == 2) {
            if (e[1].kind == Path::Kind::CurveTo)
                FlattenCubic(line.back(), at(1), at(2), at(3), line);
            else
                line.push_back(at(1));
        }
        shape.AddStroke(line.data(), line.size(), thickness / 2, op.cap == StrokeCap::Round);
        shape.Sweep();
        mask.rows = shape.rows();
        for (CoverageRow& row : mask.rows) {
            const uint8_t* c = shape.coverage(row);
            row.first = mask.coverage.size();
            mask.coverage.insert(mask.coverage.end(), c, c + row.count);
        }
        index = static_cast<int32_t>(masks.size() - 1);
        table.Insert(key, hash, index);
    }
    const StrokeMask& mask = masks[static_cast<size_t>(index)];
    left = static_cast<int>(x0) + mask.left;
    top = static_cast<int>(y0) + mask.top;
    return &mask;
}
