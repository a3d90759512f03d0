#include "export/image_file_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "export/gif_writer.h"
#include "export/on_white.h"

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

}  // namespace

QString ImageFormatForFile(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QStringLiteral("jpeg");
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return QStringLiteral("tiff");
    if (ext == QLatin1String("gif") || ext == QLatin1String("png") || ext == QLatin1String("bmp"))
        return ext;
    return QString();
}

QString WriteImageFile(const QImage& image, const QString& path) {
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
    if (image.isNull()) return Failure(path, QStringLiteral("the picture is empty"));

    const QByteArray qtFormat = format.toLatin1();
    if (format != QLatin1String("gif") && !QImageWriter::supportedImageFormats().contains(qtFormat))
        return Failure(path, QStringLiteral("no %1 encoder is installed (the Qt image format "
                                            "plugins are missing)")
                                 .arg(format.toUpper()));

    // The encoders write into memory first: some of them seek back to patch headers, and a
    // failed flush inside a seek is not kept as a write error by QSaveFile, so a full disk
    // could pass for success. One unbuffered write of the finished bytes reports it for sure.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    if (format == QLatin1String("gif")) {
        reason = WriteGif(image, buffer);
    } else {
        QImageWriter writer(&buffer, qtFormat);
        if (!writer.write(ForEncoder(image, qtFormat))) reason = writer.errorString();
    }
    buffer.close();
    if (!reason.isEmpty()) return Failure(path, reason);

    // QSaveFile writes a temporary file in the target's folder and renames it over the target
    // only when everything succeeded; otherwise it removes it, so a failure leaves neither
    // half a file nor a damaged earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure(path, file.errorString());
    if (file.write(encoded) != encoded.size()) {
        const QString writeError = file.errorString();
        file.cancelWriting();
        return Failure(path, writeError);
    }
    if (!file.commit()) return Failure(path, file.errorString());
    return QString();
}
