// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the recipe text inside each kind of picture file, without decoding a single pixel:
// one reader a format, each as export/picture_formats.h describes readRecipe. A text longer
// than `largest` bytes is refused as soon as its length is known, and a file's records are
// walked no further than that many bytes past the last one that could hold a recipe.
#pragma once

#include <QByteArray>
#include <QString>

QString PngRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString JpegRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString TiffRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString GifRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString BmpRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString SvgRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);
QString PdfRecipe(const QByteArray& bytes, qsizetype largest, QString& problem);

/// The reason a text of `size` bytes is refused.
QString TooLongReason(qsizetype largest);
