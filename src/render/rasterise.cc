#include "render/rasterise.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QColor ColorOf(uint32_t argb, float opacity) {
    QColor c = QColor::fromRgba(argb);
    if (opacity != 1.0f) c.setAlphaF(c.alphaF() * opacity);
    return c;
}

QRectF RectOf(const RectF& r) {
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized();
}

QPen PenOf(const DrawOperation& op) {
    QPen pen(ColorOf(op.color, op.opacity), op.thickness);
    pen.setCapStyle(op.cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    return pen;
}

void AddPath(QPainterPath& p, const Path::Element* e, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const auto& q = e[i].points;
        switch (e[i].kind) {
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
}

}  // namespace

QSize RasterSize(const PassPicture& picture, double scale) {
    return QSize(static_cast<int>(std::ceil(picture.width * scale)),
                 static_cast<int>(std::ceil(picture.height * scale)));
}

QImage Rasterise(const PassPicture& picture, const RasterOptions& options) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    image.fill(QColor::fromRgba(background));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (options.scale != 1) painter.scale(options.scale, options.scale);
    for (const DrawOperation& op : picture.operations) {
        switch (op.kind) {
            case DrawOperation::Kind::Path: {
                QPainterPath path;
                AddPath(path, picture.elements.data() + op.firstElement, op.elementCount);
                QPen pen = PenOf(op);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(path);
                break;
            }
            case DrawOperation::Kind::FillEllipse:
                painter.setPen(Qt::NoPen);
                painter.setBrush(ColorOf(op.color, op.opacity));
                painter.drawEllipse(RectOf(op.rect));
                break;
            case DrawOperation::Kind::DrawEllipse:
                painter.setPen(PenOf(op));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(RectOf(op.rect));
                break;
        }
    }
    return image;
}
