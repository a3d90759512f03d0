// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/image_file_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <new>

#include "export/atomic_write.h"
#include "export/bmp_gap.h"
#include "export/gif_writer.h"
#include "export/on_white.h"
#include "export/picture_recipe.h"
#include "export/tiff_description.h"

namespace {

const QString kSupported = QStringLiteral("jpg, jpeg, tif, tiff, gif, png, bmp");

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
QImage ForEncoder(const QImage& image, const QByteArray& format) {
    const bool keepsAlpha = format == "png" || format == "tiff";
    if (keepsAlpha && !IsOpaque(image)) return image;
    return image.hasAlphaChannel() ? OnWhite(image) : image;
}

QString Encode(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded) {
    if (image.isNull()) return QStringLiteral("the picture is empty");
    const QByteArray qtFormat = encoding.format.toLatin1();
    if (encoding.format != QLatin1String("gif") &&
        !QImageWriter::supportedImageFormats().contains(qtFormat))
        return QStringLiteral(
                   "no %1 encoder is installed (the Qt image format plugins are missing)")
            .arg(encoding.format.toUpper());

    // The encoders write into memory first: some of them seek back to patch headers, and a
    // finished picture in memory is written to its file in one go that reports every failure.
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (encoding.format == QLatin1String("gif"))
        return WriteGif(image, buffer, encoding.recipe.toUtf8());
    QImage prepared = ForEncoder(image, qtFormat);
    if (prepared.isNull()) return QStringLiteral("not enough memory to prepare the picture");
    // PNG keeps the recipe in a text chunk and JPEG in a comment, both under its key.
    const bool textInImage =
        encoding.format == QLatin1String("png") || encoding.format == QLatin1String("jpeg");
    if (textInImage && !encoding.recipe.isEmpty())
        prepared.setText(QLatin1String(kRecipeKey), encoding.recipe);
    QImageWriter writer(&buffer, qtFormat);
    if (encoding.format == QLatin1String("jpeg") && encoding.quality >= 0)
        writer.setQuality(encoding.quality);
    if (!writer.write(prepared)) return writer.errorString();
    buffer.close();
    // TIFF keeps it as the image description, BMP between its headers and its pixels.
    if (!encoding.recipe.isEmpty() && encoding.format == QLatin1String("tiff"))
        return SetTiffDescription(encoded, encoding.recipe.toUtf8());
    if (!encoding.recipe.isEmpty() && encoding.format == QLatin1String("bmp"))
        encoded = WithGapText(encoded, encoding.recipe.toUtf8());
    return QString();
}

}  // namespace

QString ImageFormatForFile(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("jpeg");
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return QStringLiteral("tiff");
    if (ext == QLatin1String("gif") || ext == QLatin1String("png") || ext == QLatin1String("bmp"))
        return ext;
    return QString();
}

QString EncodeImage(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded) {
    encoded.clear();
    try {
        const QString reason = Encode(image, encoding, encoded);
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
    const QString format = ImageFormatForFile(path);
    if (format.isEmpty()) {
        const QString ext = QFileInfo(path).suffix();
        return Failure(path, ext.isEmpty()
                                 ? QStringLiteral("the name has no extension to choose a format "
                                                  "by (%1)")
                                       .arg(kSupported)
                                 : QStringLiteral("the extension \".%1\" names no supported "
                                                  "format (%2)")
                                       .arg(ext, kSupported));
    }
    ImageEncoding encoding;
    encoding.format = format;
    encoding.recipe = recipe;
    return WriteImageFile(image, path, encoding);
}

QString WriteImageFile(const QImage& image, const QString& path, const ImageEncoding& encoding) {
    QByteArray encoded;
    if (const QString reason = EncodeImage(image, encoding, encoded); !reason.isEmpty())
        return Failure(path, reason);
    return WriteFileAtomically(path, encoded);
}
