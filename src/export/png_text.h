// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG file's text chunk, read without the PNG decoder. Qt lifts the decoder's limits on
// ancillary chunks, so through it a few hundred bytes that claim a two-gigabyte text chunk are
// given two gigabytes, and a compressed text is inflated to any size. Here every length is held
// to the bytes that are there and a text to the size the caller can use.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

/// The first tEXt, zTXt or iTXt chunk whose keyword is `key`, as text (tEXt and zTXt are
/// Latin-1, iTXt UTF-8), read from the start of the file. Chunks whose CRC does not match are
/// passed over, as PNG readers do with a damaged ancillary chunk; other chunks are skipped
/// unread, and the walk ends where the file does. Empty when there is no such chunk; when there
/// is one that cannot be read (its compressed text is damaged, its text is longer than
/// `largest` bytes stored or once inflated, or the file ends inside it), empty with the reason
/// in `problem`.
QString PngText(PictureSource& png, const char* key, qsizetype largest, QString& problem);
/// The same in bytes held in memory.
QString PngText(const QByteArray& png, const char* key, qsizetype largest, QString& problem);

/// The eight bytes every PNG file begins with.
inline constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
