/*
 * Draws paths and ellipses onto an ARGB32 premultiplied bitmap through one antialiasing QPainter.
 * BeginScene and EndScene nest by a depth count. The painter is active from the outermost
 * BeginScene to its matching EndScene, and SetSize reopens it on the new bitmap when called inside
 * a scene. Each draw call does nothing while the painter is inactive. Pens and brushes come from
 * the stroke and fillColor members, which must be set beforehand.
 */
#include "render/image_canvas.h"

#include <QPainterPath>

namespace {

QColor ColorOf(uint32_t argb, float opacity) {
    QColor c = QColor::fromRgba(argb);
    // Only the alpha is scaled, so opacity 0.5 on alpha 200 gives 100.
    if (opacity != 1.0f) c.setAlphaF(c.alphaF() * opacity);
    return c;
}

QRectF RectOf(const RectF& r) {
    // Normalized so that swapped edges still give a positive width and height.
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized();
}

}  // namespace

ImageCanvas::ImageCanvas() : bitmap(0, 0, QImage::Format_ARGB32_Premultiplied) {}

ImageCanvas::~ImageCanvas() {
    if (painter.isActive()) painter.end();
}

void ImageCanvas::SetSize(int width, int height) {
    // The painter must end before the bitmap it paints is replaced.
    if (painter.isActive()) painter.end();
    bitmap =
        QImage(width > 0 ? width : 0, height > 0 ? height : 0, QImage::Format_ARGB32_Premultiplied);
    // A zero or negative size gives a null bitmap, and the painter then stays inactive even inside
    // a scene.
    if (depth > 0 && !bitmap.isNull()) {
        painter.begin(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
    }
}

void ImageCanvas::Clear(uint32_t argb) { bitmap.fill(QColor::fromRgba(argb)); }

bool ImageCanvas::BeginScene() {
    // Depth counts even when the bitmap is null, so the EndScene calls still pair up.
    if (depth++ == 0 && !bitmap.isNull()) {
        painter.begin(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    return painter.isActive();
}

void ImageCanvas::EndScene() {
    if (depth > 0 && --depth == 0 && painter.isActive()) painter.end();
}

void ImageCanvas::DrawPath(const Path& path, float opacity) {
    if (!painter.isActive()) return;
    QPainterPath p;
    for (const Path::Element& e : path.elements) {
        const auto& q = e.points;
        switch (e.kind) {
            case Path::Kind::MoveTo:
                p.moveTo(q[0].X, q[0].Y);
                break;
            case Path::Kind::LineTo:
                p.lineTo(q[0].X, q[0].Y);
                break;
            case Path::Kind::CurveTo:
                p.cubicTo(q[0].X, q[0].Y, q[1].X, q[1].Y, q[2].X, q[2].Y);
                break;
        }
    }
    QPen pen(ColorOf(stroke.color, opacity), stroke.thickness);
    pen.setCapStyle(stroke.cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(p);
}

void ImageCanvas::FillEllipse(const RectF& rect, float opacity) {
    if (!painter.isActive()) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorOf(fillColor, opacity));
    painter.drawEllipse(RectOf(rect));
}

void ImageCanvas::DrawEllipse(const RectF& rect, float opacity) {
    if (!painter.isActive()) return;
    QPen pen(ColorOf(stroke.color, opacity), stroke.thickness);
    pen.setCapStyle(stroke.cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(RectOf(rect));
}
