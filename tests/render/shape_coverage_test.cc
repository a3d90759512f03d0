// SPDX-License-Identifier: GPL-3.0-or-later
// Exact-area coverage and the blending that paints it, on shapes whose pixels are known.
#include "render/shape_coverage.h"

#include <gtest/gtest.h>

#include <QRgb>
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/coverage_blending.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The coverage of the shape in a width x height picture, row by row, 0 to 1.
std::vector<double> Grid(ShapeCoverage& shape, int width, int height) {
    std::vector<double> grid(static_cast<size_t>(width * height), 0.0);
    shape.Sweep();
    for (const CoverageRow& row : shape.rows())
        for (int x = 0; x < row.count; ++x)
            grid[static_cast<size_t>(row.y * width + row.x + x)] = shape.coverage(row)[x] / 255.0;
    return grid;
}

double Sum(const std::vector<double>& grid) {
    double sum = 0;
    for (double c : grid) sum += c;
    return sum;
}

TEST(ShapeCoverage, AFlatCappedStrokeAlongPixelEdgesCoversWholePixels) {
    ShapeCoverage shape;
    shape.Clip(16, 0, 10);
    const DevicePoint line[] = {{2, 5}, {12, 5}};
    shape.AddStroke(line, 2, 1, /*roundCaps=*/false);
    const std::vector<double> grid = Grid(shape, 16, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(grid[static_cast<size_t>(y * 16 + x)],
                      (y == 4 || y == 5) && x >= 2 && x < 12 ? 1.0 : 0.0)
                << x << ", " << y;
}

TEST(ShapeCoverage, CoversTheAreaOfCirclesAndStrokes) {
    struct Case {
        double halfWidth;
        DevicePoint from, to;
        double within;  ///< how near the area the coverage comes, in pixels
    };
    // A one-pixel twig's ends are capped to a tenth of a pixel's area, however it is cut.
    for (const Case& c :
         {Case{0.5, {3.3, 4.1}, {17.8, 9.6}, 0.1}, Case{3, {6, 6}, {20.5, 14.25}, 0.26 + 0.5},
          Case{11.5, {20, 20}, {20, 40}, 1.75 + 0.5}}) {
        // Cut as a frame in the wind cuts, caps and corners are coarser, of nearly the same area.
        for (const Flattening how : {kStillFlattening, kMovingFlattening}) {
            ShapeCoverage shape;
            shape.SetFlattening(how);
            shape.Clip(60, 0, 60);
            const DevicePoint line[] = {c.from, c.to};
            shape.AddStroke(line, 2, c.halfWidth, true);
            const double length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
            const double area = 2 * c.halfWidth * length + kPi * c.halfWidth * c.halfWidth;
            EXPECT_NEAR(Sum(Grid(shape, 60, 60)), area, c.within)
                << c.halfWidth << (how.fewestPieces ? " moving" : " still");
        }
    }
    for (double r : {0.7, 3.0, 4.5, 20.0}) {
        ShapeCoverage shape;
        shape.Clip(60, 0, 60);
        shape.AddCircle({30.25, 29.5}, r);
        EXPECT_NEAR(Sum(Grid(shape, 60, 60)), kPi * r * r, 0.002 * kPi * r * r + 0.3) << r;
    }
}

TEST(ShapeCoverage, ARingIsItsOuterDiscLessItsInnerOne) {
    ShapeCoverage ring, outer, inner;
    for (ShapeCoverage* s : {&ring, &outer, &inner}) s->Clip(20, 0, 20);
    ring.AddCircle({10.3, 9.8}, 4.5);
    ring.AddCircle({10.3, 9.8}, 2.5, /*hole=*/true);
    outer.AddCircle({10.3, 9.8}, 4.5);
    inner.AddCircle({10.3, 9.8}, 2.5);
    const std::vector<double> r = Grid(ring, 20, 20), o = Grid(outer, 20, 20),
                              i = Grid(inner, 20, 20);
    for (size_t p = 0; p < r.size(); ++p) EXPECT_NEAR(r[p], o[p] - i[p], 1.5 / 255) << p;
}

// A stroke bent back on itself covers the pixels inside both pieces once, and the shape beyond
// the picture's edges still covers what lies inside them.
TEST(ShapeCoverage, OverlapsCoverOnceAndTheClipKeepsWhatLiesWithin) {
    const DevicePoint zigzag[] = {{-6, 3}, {30, 8.5}, {4, 12}, {30, 15.5}, {14, 27}};
    ShapeCoverage clipped, wide;
    clipped.Clip(20, 0, 20);
    clipped.AddStroke(zigzag, 5, 2.5, true);
    const std::vector<double> a = Grid(clipped, 20, 20);
    wide.Clip(60, 0, 40);
    std::vector<DevicePoint> moved;
    for (const DevicePoint& p : zigzag) moved.push_back({p.x + 20, p.y + 10});
    wide.AddStroke(moved.data(), moved.size(), 2.5, true);
    const std::vector<double> b = Grid(wide, 60, 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double c = a[static_cast<size_t>(y * 20 + x)];
            EXPECT_LE(c, 1.0);
            EXPECT_NEAR(c, b[static_cast<size_t>((y + 10) * 60 + x + 20)], 1.5 / 255)
                << x << ", " << y;
        }
}

TEST(ShapeCoverage, RowsAreTheSameWhereverTheBandsAreCut) {
    std::vector<DevicePoint> curve{{3.2, 1.7}};
    FlattenCubic(curve.back(), {40, -5}, {-10, 30}, {37.6, 38.1}, curve);
    ShapeCoverage whole;
    whole.Clip(40, 0, 40);
    whole.AddStroke(curve.data(), curve.size(), 1.5, true);
    const std::vector<double> all = Grid(whole, 40, 40);
    std::vector<double> banded(all.size(), 0.0);
    const int cuts[] = {0, 7, 13, 29, 40};
    for (int b = 0; b + 1 < 5; ++b) {
        const int top = cuts[b], bottom = cuts[b + 1];
        ShapeCoverage band;
        band.Clip(40, top, bottom);
        band.AddStroke(curve.data(), curve.size(), 1.5, true);
        band.Sweep();
        for (const CoverageRow& row : band.rows()) {
            ASSERT_TRUE(row.y >= top && row.y < bottom);
            for (int x = 0; x < row.count; ++x)
                banded[static_cast<size_t>(row.y * 40 + row.x + x)] = band.coverage(row)[x] / 255.0;
        }
    }
    EXPECT_EQ(banded, all);
}

DevicePoint OnCubic(const DevicePoint (&p)[4], double t) {
    const double u = 1 - t, b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
            b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
}

double ToPiece(DevicePoint q, DevicePoint a, DevicePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
    const double t =
        squared > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / squared, 0.0, 1.0) : 0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// A frame's twigs are cut into as few pieces as keep them within the tolerance, judged by where
// their control points lie; a curve the judgement cannot vouch for is cut as a still one is.
TEST(FlattenCubic, AsFewPiecesAsKeepTheCurveWithinTheTolerance) {
    struct Case {
        const char* what;
        DevicePoint p[4];
        size_t pieces;
    };
    const Case cases[] = {
        {"a twig bowed by a tenth of a pixel", {{0, 0}, {1, 0.1}, {2, 0.1}, {3, 0}}, 1},
        {"a twig winding either way", {{0, 0}, {1, 0.5}, {2, -0.5}, {3, 0}}, 1},
        {"a twig bowed by six tenths", {{0, 0}, {1, 0.8}, {2, 0.8}, {3, 0}}, 2},
        {"control points beyond the ends", {{0, 0}, {-2, 0.2}, {5, 0.2}, {3, 0}}, 6},
        {"a branch bent round", {{0, 0}, {0, 40}, {40, 40}, {40, 0}}, 14},
    };
    for (const Case& c : cases) {
        std::vector<DevicePoint> line{c.p[0]};
        FlattenCubic(c.p[0], c.p[1], c.p[2], c.p[3], line, kMovingFlattening);
        EXPECT_EQ(line.size() - 1, c.pieces) << c.what;
        // Every point of the curve lies within the tolerance of the pieces, and every point of
        // the pieces within it of the curve.
        std::vector<DevicePoint> curve;
        for (int k = 0; k <= 2000; ++k) curve.push_back(OnCubic(c.p, k / 2000.0));
        double farthestFromPieces = 0, farthestFromCurve = 0;
        for (const DevicePoint& q : curve) {
            double nearest = INFINITY;
            for (size_t i = 0; i + 1 < line.size(); ++i)
                nearest = std::min(nearest, ToPiece(q, line[i], line[i + 1]));
            farthestFromPieces = std::max(farthestFromPieces, nearest);
        }
        for (size_t i = 0; i + 1 < line.size(); ++i)
            for (int k = 0; k <= 100; ++k) {
                const DevicePoint a = line[i], b = line[i + 1];
                const DevicePoint q{a.x + (b.x - a.x) * k / 100, a.y + (b.y - a.y) * k / 100};
                double nearest = INFINITY;
                for (size_t j = 0; j + 1 < curve.size(); ++j)
                    nearest = std::min(nearest, ToPiece(q, curve[j], curve[j + 1]));
                farthestFromCurve = std::max(farthestFromCurve, nearest);
            }
        EXPECT_LE(farthestFromPieces, kMovingFlattening.tolerance) << c.what;
        EXPECT_LE(farthestFromCurve, kMovingFlattening.tolerance) << c.what;
    }
}

TEST(ShapeCoverage, AStrokeOnOnePointOrWithANonFiniteCoordinateCoversNothing) {
    ShapeCoverage shape;
    shape.Clip(10, 0, 10);
    const DevicePoint dot[] = {{5, 5}, {5, 5}};
    shape.AddStroke(dot, 2, 2, true);
    EXPECT_FALSE(shape.Sweep());
    const DevicePoint bad[] = {{5, 5}, {NAN, 5}};
    shape.AddStroke(bad, 2, 2, true);
    EXPECT_FALSE(shape.Sweep());
}

TEST(CoverageBlending, PaintsAsQPainterDoes) {
    const uint8_t coverage[] = {0, 255, 128, 255, 64};
    uint32_t pixels[] = {0xFF336699, 0xFF336699, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000};
    BlendSpan(pixels, coverage, 5, PremultipliedColour(0xFF000000, 1.0f));
    EXPECT_EQ(pixels[0], 0xFF336699u);  // nothing covered: as it was
    EXPECT_EQ(pixels[1], 0xFF000000u);  // wholly covered by an opaque colour: that colour
    EXPECT_EQ(pixels[2], 0xFF7F7F7Fu);  // half: halfway
    uint32_t over[] = {0xFFFFFFFF};
    BlendSpan(over, coverage + 1, 1, PremultipliedColour(0x80FF0000, 1.0f));
    EXPECT_EQ(over[0], 0xFFFF7F7Fu);    // half-transparent red over white
    EXPECT_EQ(pixels[4], 0x40000000u);  // a quarter of opaque black on nothing
}

// Four pixels at a time or one at a time, the pixels are the same.
TEST(CoverageBlending, ASpanIsItsPixelsOneByOne) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<uint32_t> pixels(37), one, sprite(37);
    std::vector<uint8_t> coverage(37);
    for (uint32_t& p : pixels) p = qPremultiply(next());
    for (uint32_t& p : sprite) p = next() % 3 == 0 ? 0 : qPremultiply(next());
    for (uint8_t& c : coverage) c = static_cast<uint8_t>(next() % 5 == 0 ? 0 : next() >> 24);
    for (const uint32_t colour : {0xFF123456u, qPremultiply(0x80FFEE00u)}) {
        std::vector<uint32_t> span = pixels;
        one = pixels;
        BlendSpan(span.data(), coverage.data(), 37, colour);
        for (size_t i = 0; i < one.size(); ++i) BlendSpan(&one[i], &coverage[i], 1, colour);
        EXPECT_EQ(span, one);
    }
    std::vector<uint32_t> span = pixels;
    one = pixels;
    BlendPixels(span.data(), sprite.data(), 37);
    for (size_t i = 0; i < one.size(); ++i) BlendPixels(&one[i], &sprite[i], 1);
    EXPECT_EQ(span, one);
    for (const uint32_t colour : {0xFF123456u, qPremultiply(0x80FFEE00u), 0u}) {
        span = pixels;
        one = pixels;
        BlendColour(span.data(), 37, colour);
        for (size_t i = 0; i < one.size(); ++i) BlendColour(&one[i], 1, colour);
        EXPECT_EQ(span, one);
    }
}

}  // namespace
