// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a tree picture to an image file in the format its extension names.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "export/file_failure.h"
#include "export/picture_formats.h"

/// The pixel format (export/picture_formats.h) the file name's extension names, compared
/// without regard to case; empty for any other name.
QString ImageFormatForFile(const QString& path);

/// Encodes with Qt's writer for encoding.format. keepsAlpha: a translucent picture keeps its
/// alpha, otherwise it is drawn on white; textInImage: the recipe goes in as the image's text
/// (a PNG chunk, a JPEG comment) under its key. Returns the reason it failed, in words.
QString EncodeWithQt(const QImage& image, const ImageEncoding& encoding, bool keepsAlpha,
                     bool textInImage, QByteArray& encoded);

/// Encodes image into bytes. PNG and TIFF keep a translucent picture's alpha; GIF keeps fully
/// transparent pixels; JPEG and BMP show the picture on white. Returns the empty text on
/// success, otherwise the reason in words (without a file name); a picture too large for the
/// memory at hand is such a reason, never a crash.
QString EncodeImage(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded);
/// The same, with the failure as a kind and its details (no file); nullopt on success.
std::optional<FileFailure> ImageBytes(const QImage& image, const ImageEncoding& encoding,
                                      QByteArray& encoded);

/// Writes image to path with the encoder's default settings, in the format the extension names,
/// keeping a recipe text inside when one is given. The file is written beside the target under a
/// temporary name and renamed, so a failure never leaves half a file. Returns the empty text on
/// success, otherwise an error message that names the file and the reason.
QString WriteImageFile(const QImage& image, const QString& path, const QString& recipe = {});

/// The same, in the format and quality given whatever the extension says.
QString WriteImageFile(const QImage& image, const QString& path, const ImageEncoding& encoding);

/// WriteImageFile with the failure as a kind and its details, the file named; nullopt on
/// success.
std::optional<FileFailure> SaveImage(const QImage& image, const QString& path,
                                     const QString& recipe = {});
std::optional<FileFailure> SaveImage(const QImage& image, const QString& path,
                                     const ImageEncoding& encoding);
