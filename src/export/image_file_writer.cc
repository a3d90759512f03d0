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
#include "export/pixel_rows.h"
#include "export/tiff_description.h"

namespace {

/// What EncodeWithQt says when the picture could not be copied for the encoder.
constexpr char kNoMemoryToPrepare[] = "not enough memory to prepare the picture";
/// What EncodeWithQt says when Qt has no writer for the format (its plugin is not installed).
constexpr char kNoQtWriter[] = "Qt has no writer for this format";

FileFailure Failure(FileFailureKind kind, const QString& detail = QString()) {
    FileFailure failure;
    failure.kind = kind;
    failure.detail = detail;
    return failure;
}

FileFailure NoMemory(const QImage& image) {
    FileFailure failure = Failure(FileFailureKind::NoMemory);
    failure.width = image.width();
    failure.height = image.height();
    return failure;
}

bool IsOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    if (const PixelRows rows = RowsOf(image); !rows.IsEmpty()) return AllOpaque(rows);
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
    const bool opaque = IsOpaque(image);
    if (keepsAlpha && !opaque) return image;
    if (!image.hasAlphaChannel()) return image;
    // Opaque premultiplied pixels are those of RGB32 as they lie: the encoder reads them where
    // they are, instead of a copy drawn on white. Like that copy, the view states no resolution
    // of its own. It is not made read-only, which would have the recipe's setText copy it whole;
    // nothing writes to its pixels.
    if (opaque && image.format() == QImage::Format_ARGB32_Premultiplied)
        return QImage(const_cast<uchar*>(image.constBits()), image.width(), image.height(),
                      image.bytesPerLine(), QImage::Format_RGB32);
    return OnWhite(image);
}

std::optional<FileFailure> Encode(const QImage& image, const ImageEncoding& encoding,
                                  QByteArray& encoded) {
    if (image.isNull()) return Failure(FileFailureKind::EmptyPicture);
    const PictureFormat* format = FormatNamed(encoding.format);
    if (!format || !format->writeImage) return Failure(FileFailureKind::NoEncoder, encoding.format);
    // The encoders' own reasons are English words for the renderer; the window says only which
    // format could not be made.
    const QString reason = format->writeImage(image, encoding, encoded);
    if (reason.isEmpty()) return std::nullopt;
    if (reason == QLatin1String(kNoMemoryToPrepare)) return NoMemory(image);
    if (reason == QLatin1String(kNoQtWriter))
        return Failure(FileFailureKind::NoEncoder, encoding.format);
    return Failure(FileFailureKind::EncoderFailed, reason);
}

}  // namespace

QString ImageFormatForFile(const QString& path) {
    const PictureFormat* format = FormatOfFile(path);
    return format && format->writeImage ? format->name : QString();
}

QString EncodeWithQt(const QImage& image, const ImageEncoding& encoding, bool keepsAlpha,
                     bool textInImage, QByteArray& encoded) {
    // Asked only here: the question loads every image plugin Qt has, which costs a picture that
    // Qt does not write a good part of its time.
    if (!QImageWriter::supportedImageFormats().contains(encoding.format.toLatin1()))
        return QLatin1String(kNoQtWriter);
    // The encoders write into memory first: some of them seek back to patch headers, and a
    // finished picture in memory is written to its file in one go that reports every failure.
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImage prepared = ForEncoder(image, keepsAlpha);
    if (prepared.isNull()) return QLatin1String(kNoMemoryToPrepare);
    if (textInImage && !encoding.recipe.isEmpty())
        prepared.setText(QLatin1String(kRecipeKey), encoding.recipe);
    QImageWriter writer(&buffer, encoding.format.toLatin1());
    if (encoding.quality >= 0) writer.setQuality(encoding.quality);
    if (!writer.write(prepared)) return writer.errorString();
    return QString();
}

std::optional<FileFailure> ImageBytes(const QImage& image, const ImageEncoding& encoding,
                                      QByteArray& encoded) {
    encoded.clear();
    try {
        std::optional<FileFailure> failure = Encode(image, encoding, encoded);
        if (failure) encoded.clear();
        return failure;
    } catch (const std::bad_alloc&) {
        encoded = QByteArray();
        return NoMemory(image);
    }
}

QString EncodeImage(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded) {
    const std::optional<FileFailure> failure = ImageBytes(image, encoding, encoded);
    return failure ? FileFailureReasonInEnglish(*failure) : QString();
}

std::optional<FileFailure> SaveImage(const QImage& image, const QString& path,
                                     const QString& recipe) {
    const QString format = ImageFormatForFile(path);
    if (format.isEmpty()) {
        const QString ext = QFileInfo(path).suffix();
        FileFailure failure = ext.isEmpty() ? Failure(FileFailureKind::NoExtension)
                                            : Failure(FileFailureKind::UnknownExtension, ext);
        failure.file = path;
        return failure;
    }
    ImageEncoding encoding;
    encoding.format = format;
    encoding.recipe = recipe;
    return SaveImage(image, path, encoding);
}

std::optional<FileFailure> SaveImage(const QImage& image, const QString& path,
                                     const ImageEncoding& encoding) {
    QByteArray encoded;
    if (std::optional<FileFailure> failure = ImageBytes(image, encoding, encoded)) {
        failure->file = path;
        return failure;
    }
    return ReplaceFile(path, encoded);
}

QString WriteImageFile(const QImage& image, const QString& path, const QString& recipe) {
    const std::optional<FileFailure> failure = SaveImage(image, path, recipe);
    return failure ? FileFailureInEnglish(*failure) : QString();
}

QString WriteImageFile(const QImage& image, const QString& path, const ImageEncoding& encoding) {
    const std::optional<FileFailure> failure = SaveImage(image, path, encoding);
    return failure ? FileFailureInEnglish(*failure) : QString();
}
