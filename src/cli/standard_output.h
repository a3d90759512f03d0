// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file name the renderer is to write is its own standard output under another name:
// /dev/stdout, /proc/self/fd/1, the file or the FIFO the shell sent standard output to. Such a
// name is written as "-o -" is, so that nothing else (the names written) lands in the picture.
#pragma once

#include <QString>

/// Whether name is the very file, pipe or device this process's standard output is.
bool IsStandardOutput(const QString& name);
