// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing one recorded operation with a QPainter, at a scale, the same way for every
// rasteriser: antialiased, round or flat caps, round joins on paths, every colour with its own
// alpha. Coordinates are multiplied by the scale here rather than by a painter transform, which
// keeps QPainter on its fast paths.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include "render/pass_picture.h"

/// The colour of an operation as QPainter takes it: its ARGB with the opacity applied.
QColor OperationColour(const DrawOperation& op);

/// The ellipse's bounding rectangle in device pixels (never negative in size).
QRectF DeviceRect(const RectF& rect, double scale);

/// Replaces path's contents with the operation's path in device pixels.
void BuildDevicePath(const PassPicture& picture, const DrawOperation& op, double scale,
                     QPainterPath& path);

/// Draws operations one after another on a painter, setting the pen or brush only when it
/// changes (a tree draws long runs of strokes of one colour and width).
class OperationPainter {
public:
    OperationPainter(QPainter& painter, const PassPicture& picture, double scale);

    /// Draws one operation; a stroke's thickness is taken from `thickness` (device pixels),
    /// which the caller may have bounded. A path's device path is built here unless the caller
    /// built it beforehand (BuildDevicePath).
    void Paint(const DrawOperation& op, double thickness, const QPainterPath* built = nullptr);

private:
    enum class Tool { None, Stroke, EllipseStroke, Fill };
    void UsePen(Tool tool, const DrawOperation& op, double thickness);

    QPainter& painter;
    const PassPicture& picture;
    double scale;
    QPainterPath path;
    Tool tool = Tool::None;
    uint32_t color = 0;
    float opacity = 0;
    double thickness = 0;
    StrokeCap cap = StrokeCap::Flat;
};
