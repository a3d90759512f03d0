// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system keeps them: bytes, which need not be UTF-8. A name from the command
// line is carried as text with each byte that is not part of UTF-8 kept as a lone surrogate
// (U+DC80 to U+DCFF, as other programs do), and turned back into the very same bytes where a
// file is opened or a name printed. Qt's own file classes would turn such a byte into U+FFFD
// and open another file.
#pragma once

#include <QByteArray>
#include <QString>

/// The name of the bytes: UTF-8 read as usual, every other byte as U+DC00 plus the byte.
QString NameOfBytes(const QByteArray& bytes);

/// The bytes of a name made by NameOfBytes (of any name: UTF-8 where it holds no such byte).
QByteArray BytesOfName(const QString& name);

/// Whether the name holds a byte that is not UTF-8, so that only BytesOfName opens its file.
bool HoldsRawBytes(const QString& name);
