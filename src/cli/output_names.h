// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the files a batch writes: "-o tree-%03d.png" numbers them as printf would, and a
// plain name takes "-001", "-002" ... before its extension when there is more than one picture.
#pragma once

#include <QString>

/// What is wrong with the % sequences of an -o name, or the empty text. Understood are "%d",
/// "%0Nd" (N from 1 to 9: zero-padded to N digits) and "%%" for a percent sign; at most one
/// number may be asked for.
QString CheckOutputName(const QString& name);

/// Whether the name asks for a number (%d or %0Nd). Assumes CheckOutputName passed.
bool HasNumberPattern(const QString& name);

/// The file name of picture index (1 first) of count. A pattern is filled in with the index
/// (every picture, even a single one); a plain name is used as it is for a single picture, and
/// for more gets a dash and the index in three or more digits before its extension
/// ("tree.png" -> "tree-001.png"). Assumes CheckOutputName passed.
QString OutputName(const QString& name, int index, int count);
