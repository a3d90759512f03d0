// SPDX-License-Identifier: GPL-3.0-or-later
// How much of each pixel a stroke, a disc or a ring covers, by exact area.
//
// A shape is built as closed polygons in device pixels: a stroke is its flattened path offset by
// half its width to both sides, joined round at every corner and capped round (or flat) at both
// ends; a circle gets as many corners as its size needs for its edge to stay within a small
// fraction of a pixel of the true circle, the corners set a little outside it so that the areas
// match. Each polygon edge adds the signed area it sweeps in every pixel of its rows to an
// accumulation buffer, and a running sum along each row gives every pixel's coverage, as font
// rasterisers do (non-zero: a pixel inside two of the shape's polygons is covered once). Where two
// pieces of one stroke overlap up to its very edge (the inner side of a bend sharper than the
// stroke is wide), the pixels on that edge may be counted darker by the overlap, as in QPainter.
//
// It does no blending (coverage_blending.h) and knows nothing of pictures or operations: it is
// given points and widths in device pixels. It computes only the rows of one band, and a pixel's
// coverage is the same whichever band it is computed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DevicePoint {
    double x = 0;
    double y = 0;
};

/// How finely curves, round caps, joins and circles are cut into straight pieces.
struct Flattening {
    /// How far (device pixels) the pieces may lie from a curve, and polygon corners from a
    /// circle's edge.
    double tolerance = 1.0 / 16;
    /// Whether a curve or a join gets only as many pieces as its own shape needs to stay within
    /// the tolerance, or as many as a bound that holds for any curve of its size asks (the
    /// still pictures, which keep their pixels).
    bool fewestPieces = false;
};

/// Still pictures, and the stroke masks and sprites made for them.
constexpr Flattening kStillFlattening{};
/// A frame of the tree in the wind: a shape there is gone at the next frame, and a quarter of a
/// pixel in a moving twig's bend does not show, while fewer corners make every stroke quicker to
/// cover. Most twigs of a frame are one or two pieces where the bound asks for three or four.
constexpr Flattening kMovingFlattening{1.0 / 4, true};

/// Appends the points of the cubic Bézier curve from `from` (not appended) through control points
/// c1 and c2 to `to`, so that the polyline stays within the tolerance of the curve.
void FlattenCubic(DevicePoint from, DevicePoint c1, DevicePoint c2, DevicePoint to,
                  std::vector<DevicePoint>& out, Flattening how = kStillFlattening);

/// The coverage of one row of a shape: pixels x ... x + count - 1 of row y, from
/// coverage[first] on (0: none, 255: the whole pixel). Pixels of the row outside it are not
/// covered.
struct CoverageRow {
    int y = 0;
    int x = 0;
    int count = 0;
    size_t first = 0;
};

class ShapeCoverage {
public:
    /// Coverage is computed for columns 0 to width - 1 and rows top to bottom - 1 only (rows
    /// above 0 are never computed).
    void Clip(int width, int top, int bottom);

    /// How finely curves, caps, joins and circles are cut: kStillFlattening unless set.
    void SetFlattening(Flattening how);
    Flattening flattening() const { return flattening_; }

    /// Starts a new shape.
    void Clear();
    /// Adds the stroke of the polyline through `count` points, halfWidth (above 0) to each side,
    /// joined round, its ends capped round or flat. A polyline that stays on one point adds
    /// nothing.
    void AddStroke(const DevicePoint* points, size_t count, double halfWidth, bool roundCaps);
    /// Adds a circle; a hole (a circle inside another one) cuts its disc out of that one.
    void AddCircle(DevicePoint centre, double radius, bool hole = false);

    /// Computes the coverage of the shape within the clip. False when it covers nothing there
    /// (also when a point is not a finite number).
    bool Sweep();
    const std::vector<CoverageRow>& rows() const { return rows_; }
    const uint8_t* coverage(const CoverageRow& row) const { return coverage_.data() + row.first; }

private:
    void Emit(DevicePoint p) { points_.push_back(p); }
    void EndContour() { contourEnds_.push_back(points_.size()); }
    /// One side of the stroke's polyline (line_), walked from its start (`forward`) or from its
    /// end, offset r to the left of the walk, with the joins of its inner points.
    void Side(double r, bool forward);
    /// The points strictly between `from` (a unit vector) and from turned by `angle` radians,
    /// on the circle of radius r around centre (the radius AddStroke set the step for).
    void Arc(DevicePoint centre, DevicePoint from, double angle, double r);
    double ArcStep(double r) const;
    /// Half a circle at the stroke's end, from the left of its last piece, round the end.
    void Cap(DevicePoint centre, DevicePoint from);

    /// kSmall: the shape lies within the clip, in one strip, and every cell of its rows is
    /// summed; else the edge is cut at the clip and the first and last cell each row's pieces
    /// touched are kept count of.
    template <bool kSmall>
    [[gnu::always_inline]] inline void AddEdge(DevicePoint a, DevicePoint b, int stripTop,
                                               int stripBottom);
    template <bool kSmall>
    [[gnu::always_inline]] inline void AccumulateEdge(double xa, double ya, double xb, double yb,
                                                      double dir, int stripTop, int stripBottom);
    /// Adds every edge of the shape to the rows stripTop to stripBottom - 1 of the buffer.
    template <bool kSmall>
    void AddContours(int stripTop, int stripBottom);
    /// Sweeps a shape no wider than kSmallColumns that lies within the clip, rows firstRow to
    /// endRow - 1 in one strip.
    bool SweepSmall(int firstRow, int endRow);
    /// Sweeps any other shape, rows firstRow to endRow - 1, stripRows of them at a time.
    bool SweepInStrips(int firstRow, int endRow, int stripRows);
    /// Sums the cells buffer row r (picture row stripTop + r) touched into the coverage from
    /// `used` on, and clears them; returns the coverage used after it.
    size_t SumTouchedCells(size_t r, int stripTop, size_t used);

    int width_ = 0, top_ = 0, bottom_ = 0;
    Flattening flattening_;

    std::vector<DevicePoint> points_;
    std::vector<size_t> contourEnds_;
    std::vector<DevicePoint> line_;  ///< the stroke's polyline, repeated points left out
    std::vector<DevicePoint> dirs_;  ///< unit direction of each of its pieces
    std::vector<double> lengths_;
    double arcRadius_ = 0;  ///< the radius the arc step below is for
    double arcStep_ = 1;    ///< the angle one corner of an arc of that radius spans
    double arcStepCos_ = 1;
    // Half a circle of that radius: its corners, and the turn and the distance from the centre
    // from one to the next, worked out once for every cap.
    int capCorners_ = 0;
    double capCos_ = 1, capSin_ = 0, capOutside_ = 0;
    /// The least cosine of a bend whose outside corner stays within the tolerance of its round.
    double miterDot_ = 1;

    // Sweeping.
    int left_ = 0;       ///< the picture column of the buffer's first column
    int columns_ = 0;    ///< columns of the shape within the clip
    size_t stride_ = 0;  ///< columns_ + 2: pieces on the right edge spill into the next cells
    std::vector<float> acc_;
    std::vector<int> rowFirst_, rowLast_;  ///< the cells each buffer row's edges touched

    std::vector<CoverageRow> rows_;
    std::vector<uint8_t> coverage_;
};
