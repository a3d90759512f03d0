// SPDX-License-Identifier: GPL-3.0-or-later
// The image description of a TIFF file, which Qt's TIFF plugin neither writes nor reads: written
// into the encoded bytes, and read from the start of a file without libtiff, which would take a
// description of any length into memory.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

/// Sets the first image's description in the TIFF file held in `tiff`. The file is laid out
/// anew with its directory and the description first and the pixels after them, so that a
/// file cut short in its pixels keeps its description and one read as a stream gives it without
/// the pixels. Returns the empty text on success, otherwise the reason in words; `tiff` is then
/// unchanged.
QString SetTiffDescription(QByteArray& tiff, const QByteArray& description);

/// The first image's description, up to its first NUL; empty when there is none or the bytes
/// are no TIFF file, or (with the reason in `problem`) when it is longer than `largest` bytes or
/// the file ends inside it.
QByteArray TiffDescription(PictureSource& tiff, qsizetype largest, QString& problem);
