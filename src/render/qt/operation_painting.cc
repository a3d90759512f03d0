// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/qt/operation_painting.h"

// The opacity scales the colour's own alpha. An alpha of 0x80 with opacity 0.5 ends near 0x40.
QColor OperationColour(const DrawOperation& op) {
    QColor c = QColor::fromRgba(op.color);
    if (op.opacity != 1.0f) c.setAlphaF(c.alphaF() * op.opacity);
    return c;
}

// Normalising handles reversed edges: Left 10 and Right 4 at scale 2 give x 8 and width 12.
QRectF DeviceRect(const RectF& r, double scale) {
    return QRectF(QPointF(r.Left * scale, r.Top * scale),
                  QPointF(r.Right * scale, r.Bottom * scale))
        .normalized();
}

void BuildDevicePath(const PassPicture& picture, const DrawOperation& op, double scale,
                     QPainterPath& path) {
    // Clearing reuses the same QPainterPath for each operation instead of building a new one. A
    // CurveTo element reads three points, two controls then the end; the others read one.
    path.clear();
    const Path::Element* e = picture.elements.data() + op.firstElement;
    for (uint32_t i = 0; i < op.elementCount; ++i) {
        const PointF* q = e[i].points;
        switch (e[i].kind) {
            case Path::Kind::MoveTo:
                path.moveTo(q[0].X * scale, q[0].Y * scale);
                break;
            case Path::Kind::LineTo:
                path.lineTo(q[0].X * scale, q[0].Y * scale);
                break;
            case Path::Kind::CurveTo:
                path.cubicTo(q[0].X * scale, q[0].Y * scale, q[1].X * scale, q[1].Y * scale,
                             q[2].X * scale, q[2].Y * scale);
                break;
        }
    }
}

OperationPainter::OperationPainter(QPainter& painter, const PassPicture& picture, double scale)
    : painter(painter), picture(picture), scale(scale) {}

void OperationPainter::UsePen(Tool wanted, const DrawOperation& op, double width) {
    // Nothing changes when the tool, colour and opacity match and, for a stroke, the width and cap
    // match too. A fill ignores width and cap. The first call always sets the pen, since the tool
    // starts as None.
    if (tool == wanted && color == op.color && opacity == op.opacity &&
        (wanted == Tool::Fill || (thickness == width && cap == op.cap)))
        return;
    tool = wanted;
    color = op.color;
    opacity = op.opacity;
    thickness = width;
    cap = op.cap;
    // No pen, so a filled ellipse is not grown by an outline.
    if (wanted == Tool::Fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(OperationColour(op));
        return;
    }
    QPen pen(OperationColour(op), width);
    pen.setCapStyle(op.cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    // Paths join their pieces round; an ellipse's outline keeps the pen's usual join.
    if (wanted == Tool::Stroke) pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

void OperationPainter::Paint(const DrawOperation& op, double width, const QPainterPath* built) {
    switch (op.kind) {
        case DrawOperation::Kind::Path:
            UsePen(Tool::Stroke, op, width);
            // A path the caller built is drawn as given. Otherwise the member path is rebuilt for
            // this operation.
            if (!built) {
                BuildDevicePath(picture, op, scale, path);
                built = &path;
            }
            painter.drawPath(*built);
            break;
        case DrawOperation::Kind::FillEllipse:
            UsePen(Tool::Fill, op, width);
            painter.drawEllipse(DeviceRect(op.rect, scale));
            break;
        case DrawOperation::Kind::DrawEllipse:
            UsePen(Tool::EllipseStroke, op, width);
            painter.drawEllipse(DeviceRect(op.rect, scale));
            break;
    }
}
