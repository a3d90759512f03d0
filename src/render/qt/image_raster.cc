// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/qt/image_raster.h"

#include <QPainter>
#include <cstdint>
#include <optional>

#include "render/pixel_memory.h"
#include "render/qt/operation_painting.h"

namespace {

/// An uncleared image over pixel memory (pixel_memory.h): the rasteriser fills every row, and a
/// large picture's first pass does not map it in page by page. Null when it cannot be had.
QImage NewImage(QSize size) {
    // Rows are packed with no padding, four bytes a pixel. The check keeps stride * rows from
    // overflowing size_t before it is handed to AllocatePixelMemory.
    const size_t stride = static_cast<size_t>(size.width()) * 4;
    const size_t rows = static_cast<size_t>(size.height());
    if (rows > SIZE_MAX / stride) return QImage();
    uint8_t* bits = AllocatePixelMemory(stride * rows);
    if (!bits) return QImage();
    // The cleanup function is handed to Qt, so from here the QImage and its shared copies own
    // bits. The last of them to go calls FreePixelMemory on it. The pixels are left uncleared.
    QImage image(
        bits, size.width(), size.height(), static_cast<qsizetype>(stride),
        QImage::Format_ARGB32_Premultiplied,
        [](void* memory) { FreePixelMemory(static_cast<uint8_t*>(memory)); }, bits);
    // An image Qt refuses never owns the memory.
    if (image.isNull()) FreePixelMemory(bits);
    return image;
}

/// QPainter on the whole picture, clipped to one band.
class PainterInBand : public BandFallback {
public:
    // Wraps the caller's pixels in a QImage that does not own them, so the buffer must outlive
    // this painter. The clip's height is bottom - top, so bottom is the first row outside the
    // band: top 64 and bottom 128 clip rows 64 to 127.
    PainterInBand(const PixelBuffer& target, int top, int bottom, const PassPicture& picture,
                  double scale)
        : whole(target.bits, target.size.width, target.size.height, target.stride,
                QImage::Format_ARGB32_Premultiplied),
          painter(&whole),
          paint(painter, picture, scale) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(0, top, target.size.width, bottom - top);
    }

    // The thickness comes from preparation, possibly bounded, and is passed on as it is rather
    // than recomputed from the operation.
    void Paint(const DrawOperation& op, double thickness) override { paint.Paint(op, thickness); }

private:
    QImage whole;
    QPainter painter;
    OperationPainter paint;
};

class PainterFallback : public FallbackPainting {
public:
    // Each band gets a painter of its own, so bands drawn on different threads share no QPainter.
    std::unique_ptr<BandFallback> ForBand(const PixelBuffer& target, int top, int bottom,
                                          const PassPicture& picture, double scale) const override {
        return std::make_unique<PainterInBand>(target, top, bottom, picture, scale);
    }
};

}  // namespace

// A zero or negative side gives a null QSize, which callers detect with isEmpty.
QSize RasterSize(const PassPicture& picture, double scale) {
    const DeviceSize size = RasterDeviceSize(picture, scale);
    return size.empty() ? QSize() : QSize(size.width, size.height);
}

bool RasteriseInto(const PassPicture& picture, const RasterOptions& options, QImage& image) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) {
        image = QImage();
        if (options.drawnRows) *options.drawnRows = DrawnRows{};
        return false;
    }
    // The image is reused only when no other image shares its pixels. Otherwise bits() below would
    // first copy them, and writing into a shared image would change the other holders' pixels.
    const bool reused = image.size() == size &&
                        image.format() == QImage::Format_ARGB32_Premultiplied && image.isDetached();
    if (!reused) {
        image = NewImage(size);
        // A new image holds nothing of the pictures before it.
        if (options.drawnRows) *options.drawnRows = DrawnRows{};
    }
    // Reached when NewImage could not get memory or Qt refused the image. drawnRows was already
    // reset above.
    if (image.isNull()) return false;
    // A reused image may carry another ratio. The picture is drawn at options.scale in device
    // pixels, so the ratio is set back to 1.
    image.setDevicePixelRatio(1);
    // One stateless painter serves every call. A fallback given in the options takes its place.
    static const PainterFallback painter;
    RasterOptions withPainter = options;
    if (!withPainter.fallback) withPainter.fallback = &painter;
    // bytesPerLine gives the image's own stride, which need not equal four bytes times the width.
    const PixelBuffer target{image.bits(), {size.width(), size.height()}, image.bytesPerLine()};
    return RasteriseInto(picture, withPainter, target);
}

// The result of RasteriseInto is dropped, so a stopped pass returns its unfinished image and a
// failed one returns a null image.
QImage Rasterise(const PassPicture& picture, const RasterOptions& options) {
    QImage image;
    RasteriseInto(picture, options, image);
    return image;
}

QImage RasterisePlain(const PassPicture& picture, const RasterOptions& options) {
    const QSize size = RasterSize(picture, options.scale);
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    // The background is options.background when given, else the picture's own if it was cleared,
    // else transparent 0.
    const uint32_t background =
        options.background ? *options.background : (picture.cleared ? picture.background : 0);
    image.fill(QColor::fromRgba(background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    OperationPainter paint(painter, picture, options.scale);
    // Every operation is drawn in order at its full scaled width, with no bounding of vast strokes
    // and nothing left out.
    for (const DrawOperation& op : picture.operations)
        paint.Paint(op, op.thickness * options.scale);
    return image;
}
