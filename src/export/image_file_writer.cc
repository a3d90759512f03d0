// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/image_file_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <new>

#include "export/atomic_write.h"
#include "export/on_white.h"
#include "export/picture_recipe.h"

namespace {

QString Failure(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot save \"%1\": %2").arg(path, reason);
}

bool IsOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

/// What the Qt encoders are given. An opaque picture (the pass always clears to opaque
/// white) goes without an alpha channel, so PNG and TIFF store RGB rather than a constant
/// alpha. A translucent one keeps its alpha where the format holds it (PNG, TIFF) and is
/// drawn on white for the others, rather than letting premultiplied colours turn dark.
QImage ForEncoder(const QImage& image, bool keepsAlpha) {
    if (keepsAlpha && !IsOpaque(image)) return image;
    return image.hasAlphaChannel() ? OnWhite(image) : image;
}

}  // namespace

QString EncodeWithQt(const QImage& image, const ImageEncoding& encoding, bool keepsAlpha,
                     bool textInImage, QByteArray& encoded) {
    const QByteArray qtFormat = encoding.format.toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(qtFormat))
        return QStringLiteral(
                   "no %1 encoder is installed (the Qt image format plugins are missing)")
            .arg(encoding.format.toUpper());
    // The encoders write into memory first: some of them seek back to patch headers, and a
    // finished picture in memory is written to its file in one go that reports every failure.
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImage prepared = ForEncoder(image, keepsAlpha);
    if (prepared.isNull()) return QStringLiteral("not enough memory to prepare the picture");
    if (textInImage && !encoding.recipe.isEmpty())
        prepared.setText(QLatin1String(kRecipeKey), encoding.recipe);
    QImageWriter writer(&buffer, qtFormat);
    if (encoding.quality >= 0) writer.setQuality(encoding.quality);
    if (!writer.write(prepared)) return writer.errorString();
    return QString();
}

QString UnknownFormatReason(const QString& path) {
    if (FormatOfFile(path)) return QString();
    const QString ext = QFileInfo(path).suffix();
    return ext.isEmpty() ? QStringLiteral("the name has no extension to choose a format by (%1)")
                               .arg(ExtensionList())
                         : QStringLiteral("the extension \".%1\" names no supported format (%2)")
                               .arg(ext, ExtensionList());
}

QString EncodeImage(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded) {
    encoded.clear();
    try {
        const PictureFormat* format = FormatNamed(encoding.format);
        QString reason;
        if (image.isNull())
            reason = QStringLiteral("the picture is empty");
        else if (!format || !format->writeImage)
            reason = QStringLiteral("%1 is no format of pixels").arg(encoding.format.toUpper());
        else
            reason = format->writeImage(image, encoding, encoded);
        if (!reason.isEmpty()) encoded.clear();
        return reason;
    } catch (const std::bad_alloc&) {
        encoded = QByteArray();
        return QStringLiteral("not enough memory to encode a %1 x %2 picture")
            .arg(image.width())
            .arg(image.height());
    }
}

QString WriteImageFile(const QImage& image, const QString& path, const QString& recipe) {
    if (const QString reason = UnknownFormatReason(path); !reason.isEmpty())
        return Failure(path, reason);
    ImageEncoding encoding;
    encoding.format = FormatOfFile(path)->name;
    encoding.recipe = recipe;
    return WriteImageFile(image, path, encoding);
}

QString WriteImageFile(const QImage& image, const QString& path, const ImageEncoding& encoding) {
    QByteArray encoded;
    if (const QString reason = EncodeImage(image, encoding, encoded); !reason.isEmpty())
        return Failure(path, reason);
    return WriteFileAtomically(path, encoded);
}
