// Writing a tree picture to an image file in the format its extension names.
#pragma once

#include <QImage>
#include <QString>

/// The format an extension names, compared without regard to case: "jpg"/"jpeg" JPEG,
/// "tif"/"tiff" TIFF, "gif" GIF, "png" PNG, "bmp" BMP. Empty for any other name.
QString ImageFormatForFile(const QString& path);

/// Writes image to path with the encoder's default settings (GIF through giflib with a real
/// colour quantiser). The file is written beside the target under a temporary name and renamed,
/// so a failure never leaves half a file. Returns the empty text on success, otherwise an
/// error message that names the file and the reason.
QString WriteImageFile(const QImage& image, const QString& path);
