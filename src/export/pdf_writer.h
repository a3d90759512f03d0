// SPDX-License-Identifier: GPL-3.0-or-later
// A pass's picture as a one-page PDF of vectors: every stroke a path and every leaf an ellipse,
// drawn as the raster is drawn, on a page of the picture's size with one picture pixel a point.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QSize>
#include <functional>
#include <string>

#include "render/pass_picture.h"

/// The PDF document of the picture at a scale: the page is the picture's size times the scale
/// in points (each side rounded up to a whole point, as a raster at that scale is to a whole
/// pixel), without margins; the background is the picture's clear colour, none when it was never
/// cleared. The recipe text, when given, is kept in the document's metadata (pdf_metadata.h).
QByteArray PdfDocument(const PassPicture& picture, double scale, const std::string& recipe);

/// A one-page PDF of `points`, titled and with the recipe text (if any) in its metadata, on
/// which `paint` draws in points.
QByteArray PdfPage(QSize points, const std::string& recipe,
                   const std::function<void(QPainter&)>& paint);

/// Paints the picture's background (when it was cleared) over `area` and its operations at a
/// scale, as vectors.
void PaintVectors(QPainter& painter, const PassPicture& picture, double scale, const QRectF& area);
