// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the recipe text inside each kind of picture file, without decoding a single pixel:
// one reader a format, each as export/picture_formats.h describes readRecipe. Each reads the
// file from its start and steps over what cannot hold the recipe without keeping it, so a
// reader holds the recipe and little more, however large the rest; a text longer than
// `largest` bytes is refused once that many bytes of it were seen.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

QString PngRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString JpegRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString TiffRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString GifRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString BmpRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString SvgRecipe(PictureSource& file, qsizetype largest, QString& problem);
QString PdfRecipe(PictureSource& file, qsizetype largest, QString& problem);

/// The reason a text longer than `largest` bytes is refused.
QString TooLongReason(qsizetype largest);

/// The reason given for a recipe the file ends inside.
QString CutShortReason();
