// SPDX-License-Identifier: GPL-3.0-or-later
// The image description of a TIFF file, which Qt's TIFF plugin neither writes nor reads:
// libtiff edits and reads it in the encoded bytes.
#pragma once

#include <QByteArray>
#include <QString>

/// Sets the first image's description in the TIFF file held in `tiff`. Returns the empty text
/// on success, otherwise the reason in words; `tiff` is then unchanged.
QString SetTiffDescription(QByteArray& tiff, const QByteArray& description);

/// The first image's description; empty when there is none or the bytes are no TIFF file.
QByteArray TiffDescription(const QByteArray& tiff);
