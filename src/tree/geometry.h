// SPDX-License-Identifier: GPL-3.0-or-later
// Points, directed segments and paths in tree-bitmap pixels (origin top left, y downwards),
// stored as 32-bit floats as the drawing keeps them.
#pragma once

#include <vector>

struct PointF {
    float X = 0;
    float Y = 0;
};

/// A directed segment from (Left, Top) to (Right, Bottom); also the bounding square of an
/// ellipse where a canvas operation takes one.
struct RectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

/// A path of straight and cubic Bezier pieces, each from the current point.
struct Path {
    enum class Kind { MoveTo, LineTo, CurveTo };
    struct Element {
        Kind kind;
        PointF points[3];  ///< MoveTo/LineTo use points[0]; CurveTo: control 1, control 2, end
    };
    std::vector<Element> elements;

    void MoveTo(PointF p) { elements.push_back({Kind::MoveTo, {p, {}, {}}}); }
    void LineTo(PointF p) { elements.push_back({Kind::LineTo, {p, {}, {}}}); }
    void CurveTo(PointF c1, PointF c2, PointF end) {
        elements.push_back({Kind::CurveTo, {c1, c2, end}});
    }
};
