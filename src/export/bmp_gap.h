// SPDX-License-Identifier: GPL-3.0-or-later
// Text kept in a BMP file, which has no field for it: in the gap the format allows between the
// headers and the pixels. Every reader finds the pixels through the header's offset, so the
// picture reads as before.
#pragma once

#include <QByteArray>

/// The BMP file with `text` placed between its headers (and colour table) and its pixels, the
/// pixel offset and file size moved to suit. `bmp` itself when it is no BMP file this
/// understands.
QByteArray WithGapText(const QByteArray& bmp, const QByteArray& text);

/// The text kept in the gap, at most `largest` bytes of it (-1: all); empty when there is none.
QByteArray GapText(const QByteArray& bmp, qsizetype largest = -1);
