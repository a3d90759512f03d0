// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/stroke_masks.h"

#include <algorithm>
#include <cmath>

namespace {

/// A mask is only worth it for a small stroke: large ones are few and seldom repeat.
constexpr double kLargestSide = 32;

/// The key's cap and the kind of its second element.
constexpr uint32_t ShapeOf(StrokeCap cap, Path::Kind second) {
    return static_cast<uint32_t>(cap) | static_cast<uint32_t>(Path::Kind::MoveTo) << 8 |
           static_cast<uint32_t>(second) << 16;
}
StrokeCap CapOf(const StrokeMask::Key& key) { return static_cast<StrokeCap>(key.shape & 0xFF); }
Path::Kind SecondOf(const StrokeMask::Key& key) {
    return static_cast<Path::Kind>((key.shape >> 16) & 0xFF);
}

}  // namespace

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
                FlattenCubic(line.back(), at(q[0]), at(q[1]), at(q[2]), line, shape.flattening());
                break;
        }
    }
    finish();
}

bool MaskKeyOf(const PassPicture& picture, const DrawOperation& op, double scale, double thickness,
               StrokeMask::Key& key, int& pixelX, int& pixelY) {
    // One straight or curved piece, as the engine strokes every branch.
    if (op.kind != DrawOperation::Kind::Path || op.elementCount != 2) return false;
    const Path::Element* e = picture.elements.data() + op.firstElement;
    if (e[0].kind != Path::Kind::MoveTo || e[1].kind == Path::Kind::MoveTo ||
        !(thickness > 0 && thickness <= kLargestSide))
        return false;
    const int n = e[1].kind == Path::Kind::CurveTo ? 4 : 2;
    double x[4], y[4];
    x[0] = e[0].points[0].X * scale;
    y[0] = e[0].points[0].Y * scale;
    for (int j = 1; j < n; ++j) {
        x[j] = e[1].points[j - 1].X * scale;
        y[j] = e[1].points[j - 1].Y * scale;
    }
    const double x0 = std::floor(x[0]), y0 = std::floor(y[0]);
    if (!(std::abs(x0) < 1e9 && std::abs(y0) < 1e9)) return false;
    key = StrokeMask::Key{};
    key.thickness = static_cast<float>(thickness);
    key.shape = ShapeOf(op.cap, e[1].kind);
    bool exact = key.thickness == thickness;
    // The points' reach from the start: y grows downwards, so `above` is the least y.
    double left = 0, right = 0, above = 0, below = 0;
    for (int j = 0; j < n; ++j) {
        const double dx = x[j] - x0, dy = y[j] - y0;
        key.points[2 * j] = static_cast<float>(dx);
        key.points[2 * j + 1] = static_cast<float>(dy);
        exact = exact && key.points[2 * j] == dx && key.points[2 * j + 1] == dy;
        left = std::min(left, dx);
        right = std::max(right, dx);
        above = std::min(above, dy);
        below = std::max(below, dy);
    }
    if (!exact ||
        !(right - left + thickness <= kLargestSide && below - above + thickness <= kLargestSide))
        return false;
    pixelX = static_cast<int>(x0);
    pixelY = static_cast<int>(y0);
    return true;
}

void MakeMask(const StrokeMask::Key& key, ShapeCoverage& shape, std::vector<DevicePoint>& line,
              StrokeMask& mask) {
    // Drawn in a picture of its own around the start, which every point lies within
    // kLargestSide of, from the key alone: a mask is the same whichever stroke made it.
    const double thickness = key.thickness;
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
    if (SecondOf(key) == Path::Kind::CurveTo)
        FlattenCubic(line.back(), at(1), at(2), at(3), line);
    else
        line.push_back(at(1));
    shape.AddStroke(line.data(), line.size(), thickness / 2, CapOf(key) == StrokeCap::Round);
    shape.Sweep();
    // Rows a whole number of four pixels long, which blending takes at once.
    mask.rows = shape.rows();
    mask.coverage.clear();
    for (CoverageRow& row : mask.rows) {
        const uint8_t* c = shape.coverage(row);
        row.first = mask.coverage.size();
        mask.coverage.insert(mask.coverage.end(), c, c + row.count);
        row.count = (row.count + 3) / 4 * 4;
        mask.coverage.resize(row.first + static_cast<size_t>(row.count), 0);
    }
}
