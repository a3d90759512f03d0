// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shape_coverage.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tree/double_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The most pieces a cubic is flattened into, and the most corners half a circle gets: enough
/// for any shape that reaches a picture; larger ones only get coarser.
constexpr int kMostCurvePieces = 1024;
constexpr int kMostArcCorners = 1024;

/// The accumulation buffer holds at most this many cells; taller shapes are swept in strips.
constexpr size_t kBufferCells = 1 << 16;

/// A shape at most this many pixels wide that lies within the clip (most of a tree's twigs and
/// leaves) has every cell of its rows summed, which costs less than keeping count of the cells
/// each row's edges touched; wider ones waste too many cells outside their rows' spans.
constexpr int kSmallColumns = 16;

DevicePoint operator+(DevicePoint a, DevicePoint b) { return {a.x + b.x, a.y + b.y}; }
DevicePoint operator-(DevicePoint a, DevicePoint b) { return {a.x - b.x, a.y - b.y}; }
DevicePoint operator*(double k, DevicePoint a) { return {k * a.x, k * a.y}; }
bool operator==(DevicePoint a, DevicePoint b) { return a.x == b.x && a.y == b.y; }

/// The unit vector turned a quarter to the left (towards +y from +x).
DevicePoint Left(DevicePoint d) { return {-d.y, d.x}; }

/// The first and last cells a piece touched.
struct Touched {
    int first, last;
};

/// floor and ceil of a value from 0 to INT_MAX, without a call into the library.
inline int Floor(double x) { return static_cast<int>(x); }
inline int Ceil(double x) {
    const int i = static_cast<int>(x);
    return i + (i < x);
}

/// Adds the signed area a piece of an edge within one pixel row sweeps to the row's cells: the
/// piece runs from x = xa at its top to x = xb at its bottom (0 <= x <= the row's last cell
/// boundary), d is its height, negative for an edge going up. A cell then holds how much the
/// coverage changes from the cell before it, so that the running sum along the row is the
/// coverage. This is font-rs's signed-area accumulation (a buffer of the area each edge sweeps
/// in every cell, summed along the row afterwards), as stb_truetype's second rasteriser also
/// does it; here the areas are worked out in double precision.
[[gnu::always_inline]] inline Touched AccumulatePiece(float* row, double xa, double xb, double d) {
    const double x0 = std::min(xa, xb), x1 = std::max(xa, xb);
    const int i0 = Floor(x0);
    const int i1 = Ceil(x1);
    if (i1 <= i0 + 1) {
        // Within one cell: the part of the cell right of the piece's mean x is covered.
        const double xm = 0.5 * (xa + xb) - i0;
        row[i0] += static_cast<float>(d - d * xm);
        row[i0 + 1] += static_cast<float>(d * xm);
        return {i0, i0 + 1};
    }
    const double s = 1 / (x1 - x0);
    const double x0f = x0 - i0;
    const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
    const double x1f = x1 - i1 + 1;
    const double am = 0.5 * s * x1f * x1f;
    row[i0] += static_cast<float>(d * a0);
    if (i1 == i0 + 2) {
        row[i0 + 1] += static_cast<float>(d * (1 - a0 - am));
    } else {
        const double a1 = s * (1.5 - x0f);
        row[i0 + 1] += static_cast<float>(d * (a1 - a0));
        for (int i = i0 + 2; i < i1 - 1; ++i) row[i] += static_cast<float>(d * s);
        const double a2 = a1 + (i1 - i0 - 3) * s;
        row[i1 - 1] += static_cast<float>(d * (1 - a2 - am));
    }
    row[i1] += static_cast<float>(d * am);
    return {i0, i1};
}

/// Whether a cubic stays within `flatness` of the straight line between its ends, judged by its
/// control points: the curve lies within 3/4 of the farther one's distance from that line when
/// both lie on one side, within 4/9 when they lie on either side, and, when both lie between the
/// ends along the line, it stays between them too. False where they do not.
bool WithinChord(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3, double flatness) {
    const DevicePoint chord = p3 - p0, a = p1 - p0, b = p2 - p0;
    const double squared = chord.x * chord.x + chord.y * chord.y;
    if (!(squared > 0)) return false;
    const double along1 = a.x * chord.x + a.y * chord.y, along2 = b.x * chord.x + b.y * chord.y;
    if (!(along1 >= 0 && along1 <= squared && along2 >= 0 && along2 <= squared)) return false;
    // The distances times the chord's length.
    const double off1 = chord.x * a.y - chord.y * a.x, off2 = chord.x * b.y - chord.y * b.x;
    const double share = (off1 < 0) == (off2 < 0) ? 0.75 : 4.0 / 9;
    const double reach = share * std::max(std::abs(off1), std::abs(off2));
    return reach * reach <= flatness * flatness * squared;
}

}  // namespace

void FlattenCubic(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3,
                  std::vector<DevicePoint>& out, Flattening how) {
    const double flatness = how.tolerance;
    if (how.fewestPieces) {
        if (WithinChord(p0, p1, p2, p3, flatness)) {
            out.push_back(p3);
            return;
        }
        // Halved where the curve is at its middle, as de Casteljau does.
        const DevicePoint a = 0.5 * (p0 + p1), b = 0.5 * (p1 + p2), c = 0.5 * (p2 + p3);
        const DevicePoint ab = 0.5 * (a + b), bc = 0.5 * (b + c), m = 0.5 * (ab + bc);
        if (WithinChord(p0, a, ab, m, flatness) && WithinChord(m, bc, c, p3, flatness)) {
            out.push_back(m);
            out.push_back(p3);
            return;
        }
    }
    // Wang's bound: n pieces keep a cubic within 3/4 * |largest second difference| / n^2.
    const DevicePoint dd1 = p0 - 2 * p1 + p2, dd2 = p1 - 2 * p2 + p3;
    const double dd =
        std::sqrt(std::max(dd1.x * dd1.x + dd1.y * dd1.y, dd2.x * dd2.x + dd2.y * dd2.y));
    const double wanted = std::ceil(std::sqrt(0.75 * dd / flatness));
    const int n = wanted >= 1 ? static_cast<int>(std::min<double>(wanted, kMostCurvePieces)) : 1;
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        out.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                       b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
    }
    out.push_back(p3);
}

void ShapeCoverage::Clip(int width, int top, int bottom) {
    width_ = std::max(width, 0);
    top_ = std::max(top, 0);
    bottom_ = std::max(bottom, top_);
}

void ShapeCoverage::SetFlattening(Flattening how) {
    flattening_ = how;
    arcRadius_ = 0;  // the arc steps are worked out again
}

void ShapeCoverage::Clear() {
    points_.clear();
    contourEnds_.clear();
}

double ShapeCoverage::ArcStep(double r) const {
    // The angle a chord may span for its middle to stay within the flatness of the circle.
    const double flatness = flattening_.tolerance;
    if (r <= flatness) return kPi / 2;
    return 2 * DoubleArcCos(1 - flatness / r);
}

void ShapeCoverage::Arc(DevicePoint centre, DevicePoint from, double angle, double r) {
    const double wanted = std::ceil(std::abs(angle) / arcStep_);
    const int n = static_cast<int>(std::min<double>(wanted, kMostArcCorners));
    if (n < 2) return;
    const double step = angle / n;
    // Corners a little outside the circle give each slice the area of the circle's sector.
    const double outside = r * std::sqrt(std::abs(step) / DoubleSin(std::abs(step)));
    const DoubleSineAndCosine turn = DoubleSinCos(step);
    const double c = turn.cos, s = turn.sin;
    DevicePoint v = from;
    for (int i = 1; i < n; ++i) {
        v = {v.x * c - v.y * s, v.x * s + v.y * c};
        Emit(centre + outside * v);
    }
}

void ShapeCoverage::Cap(DevicePoint centre, DevicePoint from) {
    // As Arc would turn by half a circle, with the turn worked out once for the radius.
    DevicePoint v = from;
    for (int i = 1; i < capCorners_; ++i) {
        v = {v.x * capCos_ - v.y * capSin_, v.x * capSin_ + v.y * capCos_};
        Emit(centre + capOutside_ * v);
    }
}

void ShapeCoverage::AddCircle(DevicePoint centre, double radius, bool hole) {
    if (!(radius > 0)) return;
    const double wanted = std::ceil(2 * kPi / ArcStep(radius));
    const int n = static_cast<int>(std::clamp<double>(wanted, 8, 2 * kMostArcCorners));
    const double step = (hole ? -2 : 2) * kPi / n;
    const double outside = radius * std::sqrt(std::abs(step) / DoubleSin(std::abs(step)));
    for (int i = 0; i < n; ++i) {
        const DoubleSineAndCosine corner = DoubleSinCos(i * step);
        Emit({centre.x + outside * corner.cos, centre.y + outside * corner.sin});
    }
    EndContour();
}

void ShapeCoverage::AddStroke(const DevicePoint* points, size_t count, double r, bool roundCaps) {
    if (!(r > 0)) return;
    if (r != arcRadius_) {
        arcRadius_ = r;
        arcStep_ = ArcStep(r);
        arcStepCos_ = DoubleCos(arcStep_);
        const double wanted = std::ceil(kPi / arcStep_);
        capCorners_ = static_cast<int>(std::min<double>(wanted, kMostArcCorners));
        const double step = -kPi / capCorners_;
        const DoubleSineAndCosine turn = DoubleSinCos(step);
        capCos_ = turn.cos;
        capSin_ = turn.sin;
        capOutside_ = r * std::sqrt(std::abs(step) / DoubleSin(std::abs(step)));
        // The corner where the offsets meet lies r / cos(half the bend) from the point.
        const double cosHalf = r / (r + flattening_.tolerance);
        miterDot_ = 2 * cosHalf * cosHalf - 1;
    }
    line_.clear();
    for (size_t i = 0; i < count; ++i)
        if (line_.empty() || !(points[i] == line_.back())) line_.push_back(points[i]);
    // A stroke that stays on one point draws nothing, round caps or not, as in QPainter.
    if (line_.size() < 2) return;
    dirs_.clear();
    lengths_.clear();
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        const DevicePoint d = line_[i + 1] - line_[i];
        const double length = std::sqrt(d.x * d.x + d.y * d.y);
        lengths_.push_back(length);
        dirs_.push_back((1 / length) * d);
    }
    // A round cap whose half circle a single corner would draw is, cut as few as can be, the
    // rectangle of its area: the ends go on by a quarter of pi times the radius, capped flat.
    if (roundCaps && flattening_.fewestPieces && capCorners_ <= 2) {
        const double on = r * kPi / 4;
        line_.front() = line_.front() - on * dirs_.front();
        line_.back() = line_.back() + on * dirs_.back();
        lengths_.front() += on;
        lengths_.back() += on;
        roundCaps = false;
    }
    // Along the left side, round the end, back along the other side, round the start.
    Side(r, true);
    if (roundCaps) Cap(line_.back(), Left(dirs_.back()));
    Side(r, false);
    if (roundCaps) Cap(line_.front(), Left(-1 * dirs_.front()));
    EndContour();
}

void ShapeCoverage::Side(double r, bool forward) {
    const size_t n = line_.size();
    // Point i of the walk, the direction of piece i (from point i to i + 1) and its length.
    auto point = [&](size_t i) { return forward ? line_[i] : line_[n - 1 - i]; };
    auto dir = [&](size_t i) { return forward ? dirs_[i] : -1 * dirs_[n - 2 - i]; };
    auto length = [&](size_t i) { return forward ? lengths_[i] : lengths_[n - 2 - i]; };

    Emit(point(0) + r * Left(dir(0)));
    for (size_t i = 1; i + 1 < n; ++i) {
        const DevicePoint p = point(i), a = dir(i - 1), b = dir(i);
        const DevicePoint na = Left(a), nb = Left(b);
        const double cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
        if (cross > 1e-12) {
            // This side is the inside of the bend. Where both pieces are long enough, their
            // offsets meet at one point; else the outline goes round by the corner itself, and
            // the pieces overlap there.
            const double trim = 1 + dot > 1e-9 ? r * cross / (1 + dot) : INFINITY;
            if (2 * trim <= std::min(length(i - 1), length(i))) {
                Emit(p + (r / (1 + dot)) * (na + nb));
            } else {
                Emit(p + r * na);
                Emit(p);
                Emit(p + r * nb);
            }
        } else if (cross < -1e-12 || dot < 0) {
            // The outside of the bend (or a turn right back): round, unless the bend is too
            // slight for a corner between the two offsets. Cut as few as can be, a bend slight
            // enough has its offsets meet at one point, as on the inside, no farther than the
            // tolerance beyond the round.
            if (flattening_.fewestPieces && dot >= miterDot_) {
                Emit(p + (r / (1 + dot)) * (na + nb));
                continue;
            }
            Emit(p + r * na);
            if (dot < arcStepCos_) Arc(p, na, -DoubleArcTan2(std::abs(cross), dot), r);
            Emit(p + r * nb);
        } else {
            Emit(p + r * na);
            Emit(p + r * nb);
        }
    }
    Emit(point(n - 1) + r * Left(dir(n - 2)));
}

template <bool kSmall>
void ShapeCoverage::AccumulateEdge(double xa, double ya, double xb, double yb, double dir,
                                   int stripTop, int stripBottom) {
    if (!(ya < yb)) return;
    const double slope = (xb - xa) / (yb - ya);
    const double w = columns_;
    // The x where the edge crosses a row boundary is worked out from the edge's own ends, so a
    // row's pieces are the same whichever band or strip the row is swept in.
    auto xAt = [&](double y) {
        if (y == yb) return xb;
        return std::clamp(xa + (y - ya) * slope, 0.0, w);
    };
    // Strips begin at row 0 or below it, and the edge reaches into this one.
    int y = ya <= stripTop ? stripTop : Floor(ya);
    const int to = yb >= stripBottom ? stripBottom : Ceil(yb);
    double top = std::max<double>(y, ya);
    double x0 = top == ya ? xa : xAt(top);
    for (; y < to; ++y) {
        const double bottom = std::min<double>(y + 1, yb);
        const double x1 = xAt(bottom);
        const size_t r = static_cast<size_t>(y - stripTop);
        const Touched t = AccumulatePiece(acc_.data() + r * stride_, x0, x1, (bottom - top) * dir);
        if constexpr (!kSmall) {
            rowFirst_[r] = std::min(rowFirst_[r], t.first);
            rowLast_[r] = std::max(rowLast_[r], t.last);
        }
        top = bottom;
        x0 = x1;
    }
}

template <bool kSmall>
void ShapeCoverage::AddEdge(DevicePoint a, DevicePoint b, int stripTop, int stripBottom) {
    if (a.y == b.y) return;
    // From its top end (ya) to its bottom one (yb); dir is -1 for an edge going up.
    const bool down = b.y > a.y;
    const double dir = down ? 1 : -1;
    const double ya = down ? a.y : b.y, yb = down ? b.y : a.y;
    if (!kSmall && (yb <= stripTop || ya >= stripBottom)) return;
    // In buffer columns. What lies left of the clip is swept along its left edge (it still
    // covers everything right of it), what lies right of it along its right edge (it covers
    // nothing within, but the rows' sums run up to it).
    const double w = columns_;
    const double xa = (down ? a.x : b.x) - left_, xb = (down ? b.x : a.x) - left_;
    if (kSmall || (xa >= 0 && xa <= w && xb >= 0 && xb <= w)) {
        const int row = Floor(ya);
        if ((kSmall || ya >= stripTop) && yb <= row + 1) {
            // Within one row, as most edges of a thin stroke are.
            const size_t r = static_cast<size_t>(row - stripTop);
            const Touched t = AccumulatePiece(acc_.data() + r * stride_, xa, xb, (yb - ya) * dir);
            if constexpr (!kSmall) {
                rowFirst_[r] = std::min(rowFirst_[r], t.first);
                rowLast_[r] = std::max(rowLast_[r], t.last);
            }
            return;
        }
        AccumulateEdge<kSmall>(xa, ya, xb, yb, dir, stripTop, stripBottom);
        return;
    }
    DevicePoint pieces[4] = {{xa, ya}, {}, {}, {xb, yb}};
    int count = 1;
    for (const double edge : {0.0, w}) {
        if ((xa < edge && edge < xb) || (xb < edge && edge < xa))
            pieces[count++] = {edge, ya + (yb - ya) * ((edge - xa) / (xb - xa))};
    }
    if (count == 3 && pieces[2].y < pieces[1].y) std::swap(pieces[1], pieces[2]);
    pieces[count++] = pieces[3];
    for (int i = 0; i + 1 < count; ++i) {
        const DevicePoint p = pieces[i], q = pieces[i + 1];
        const double mid = 0.5 * (p.x + q.x);
        if (mid <= 0 || mid >= w) {
            const double x = mid <= 0 ? 0 : w;
            AccumulateEdge<kSmall>(x, p.y, x, q.y, dir, stripTop, stripBottom);
        } else
            AccumulateEdge<kSmall>(std::clamp(p.x, 0.0, w), p.y, std::clamp(q.x, 0.0, w), q.y, dir,
                                   stripTop, stripBottom);
    }
}

template <bool kSmall>
void ShapeCoverage::AddContours(int stripTop, int stripBottom) {
    size_t begin = 0;
    for (size_t end : contourEnds_) {
        for (size_t i = begin; i < end; ++i)
            AddEdge<kSmall>(points_[i], points_[i + 1 < end ? i + 1 : begin], stripTop,
                            stripBottom);
        begin = end;
    }
}

bool ShapeCoverage::Sweep() {
    rows_.clear();
    if (points_.empty() || width_ == 0 || top_ >= bottom_) return false;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, all = 0;
    for (const DevicePoint& p : points_) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        all += p.x + p.y;  // not a finite number if any coordinate is not
    }
    if (!std::isfinite(all)) return false;
    const double first = std::max<double>(std::floor(minY), top_);
    const double end = std::min<double>(std::ceil(maxY), bottom_);
    const double left = std::max(std::floor(minX), 0.0);
    const double right = std::min<double>(std::ceil(maxX), width_);
    if (!(first < end && left < right)) return false;
    const int firstRow = static_cast<int>(first), endRow = static_cast<int>(end);
    left_ = static_cast<int>(left);
    columns_ = static_cast<int>(right) - left_;
    stride_ = static_cast<size_t>(columns_) + 2;

    const int stripRows =
        static_cast<int>(std::clamp<size_t>(kBufferCells / stride_, 1, size_t(endRow - firstRow)));
    if (acc_.size() < stride_ * static_cast<size_t>(stripRows))
        acc_.assign(stride_ * static_cast<size_t>(stripRows), 0.0f);
    if (rowFirst_.size() < static_cast<size_t>(stripRows)) {
        rowFirst_.resize(static_cast<size_t>(stripRows));
        rowLast_.resize(static_cast<size_t>(stripRows));
    }
    if (columns_ <= kSmallColumns && stripRows == endRow - firstRow && minX >= 0 &&
        maxX <= width_ && minY >= top_ && maxY <= bottom_)
        return SweepSmall(firstRow, endRow);
    return SweepInStrips(firstRow, endRow, stripRows);
}

bool ShapeCoverage::SweepInStrips(int firstRow, int endRow, int stripRows) {
    const size_t most = static_cast<size_t>(endRow - firstRow) * static_cast<size_t>(columns_);
    if (coverage_.size() < most) coverage_.resize(std::max(most, 2 * coverage_.size()));
    size_t used = 0;
    for (int stripTop = firstRow; stripTop < endRow; stripTop += stripRows) {
        const int stripBottom = std::min(endRow, stripTop + stripRows);
        const size_t rows = static_cast<size_t>(stripBottom - stripTop);
        std::fill(rowFirst_.begin(), rowFirst_.begin() + static_cast<std::ptrdiff_t>(rows),
                  INT_MAX);
        std::fill(rowLast_.begin(), rowLast_.begin() + static_cast<std::ptrdiff_t>(rows), -1);
        AddContours<false>(stripTop, stripBottom);
        for (size_t r = 0; r < rows; ++r) used = SumTouchedCells(r, stripTop, used);
    }
    return !rows_.empty();
}

size_t ShapeCoverage::SumTouchedCells(size_t r, int stripTop, size_t used) {
    if (rowLast_[r] < 0) return used;
    float* cells = acc_.data() + r * stride_;
    const int from = rowFirst_[r], to = std::min(rowLast_[r], columns_ - 1);
    if (from <= to) {
        CoverageRow& row = rows_.emplace_back();
        row.y = stripTop + static_cast<int>(r);
        row.x = left_ + from;
        row.count = to - from + 1;
        row.first = used;
        uint8_t* out = coverage_.data() + used;
        used += static_cast<size_t>(to - from + 1);
        float sum = 0;
        for (int x = from; x <= to; ++x) {
            sum += cells[x];
            *out++ = static_cast<uint8_t>(std::min(std::abs(sum), 1.0f) * 255 + 0.5f);
        }
    }
    std::fill(cells + from, cells + rowLast_[r] + 1, 0.0f);
    return used;
}

bool ShapeCoverage::SweepSmall(int firstRow, int endRow) {
    AddContours<true>(firstRow, endRow);
    // Every cell of every row: the cells before the first one an edge touched sum to nothing,
    // and so do those after the last, where the row's pieces have cancelled out. Rows go on,
    // uncovered, to a whole number of four pixels where the clip leaves room, which blending
    // takes at once.
    const int count = std::min((columns_ + 3) / 4 * 4, width_ - left_);
    const size_t most = static_cast<size_t>(endRow - firstRow) * static_cast<size_t>(count);
    if (coverage_.size() < most) coverage_.resize(std::max(most, 2 * coverage_.size()));
    size_t used = 0;
    for (int y = firstRow; y < endRow; ++y) {
        float* cells = acc_.data() + static_cast<size_t>(y - firstRow) * stride_;
        CoverageRow& row = rows_.emplace_back();
        row.y = y;
        row.x = left_;
        row.count = count;
        row.first = used;
        uint8_t* out = coverage_.data() + used;
        used += static_cast<size_t>(count);
        float sum = 0;
        for (int x = 0; x < columns_; ++x) {
            sum += cells[x];
            *out++ = static_cast<uint8_t>(std::min(std::abs(sum), 1.0f) * 255 + 0.5f);
        }
        for (int x = columns_; x < count; ++x) *out++ = 0;
        std::fill(cells, cells + stride_, 0.0f);
    }
    return true;
}
