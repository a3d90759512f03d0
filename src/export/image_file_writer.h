// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a picture of pixels to an image file in the format its extension names, and the Qt
// encoders the pixel formats of export/picture_formats.h share.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "export/picture_formats.h"

/// Encodes image into bytes in the format encoding.format names (a pixel format of the
/// table). A format that keeps transparency keeps a translucent picture's alpha (GIF: its
/// fully transparent pixels); the others show the picture on white. Returns the empty text on
/// success, otherwise the reason in words (without a file name); a picture too large for the
/// memory at hand is such a reason, never a crash.
QString EncodeImage(const QImage& image, const ImageEncoding& encoding, QByteArray& encoded);

/// Encodes with Qt's writer for encoding.format. keepsAlpha: a translucent picture keeps its
/// alpha, otherwise it is drawn on white; textInImage: the recipe goes in as the image's text
/// (a PNG chunk, a JPEG comment) under its key.
QString EncodeWithQt(const QImage& image, const ImageEncoding& encoding, bool keepsAlpha,
                     bool textInImage, QByteArray& encoded);

/// Writes image to path with the encoder's default settings, in the format the extension names,
/// keeping a recipe text inside when one is given. The file is written beside the target under a
/// temporary name and renamed, so a failure never leaves half a file. Returns the empty text on
/// success, otherwise an error message that names the file and the reason.
QString WriteImageFile(const QImage& image, const QString& path, const QString& recipe = {});

/// The same, in the format and quality given whatever the extension says.
QString WriteImageFile(const QImage& image, const QString& path, const ImageEncoding& encoding);

/// Why path names no format to write, naming every extension there is; empty when it names
/// one.
QString UnknownFormatReason(const QString& path);
