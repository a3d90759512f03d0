// SPDX-License-Identifier: GPL-3.0-or-later
// Text kept in a BMP file, which has no field for it: in the gap the format allows between the
// headers and the pixels. Every reader finds the pixels through the header's offset, so the
// picture reads as before.
#pragma once

#include <QByteArray>
#include <QString>

#include "export/picture_source.h"

/// The BMP file with `text` placed between its headers (and colour table) and its pixels, the
/// pixel offset and file size moved to suit. `bmp` itself when it is no BMP file this
/// understands.
QByteArray WithGapText(const QByteArray& bmp, const QByteArray& text);

/// The text kept in the gap, up to its first NUL, read from the start of the file; empty when
/// there is none, or (with the reason in `problem`) when it is longer than `largest` bytes or
/// the file ends inside it.
QByteArray GapText(PictureSource& bmp, qsizetype largest, QString& problem);
