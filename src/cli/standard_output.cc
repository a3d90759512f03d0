// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include "export/native_name.h"

// A matching device and inode mean the same file. A name that cannot be stat'ed, or a failed fstat
// of standard output, gives false.
bool IsStandardOutput(const QString& name) {
    struct stat named, out;
    if (::fstat(STDOUT_FILENO, &out) != 0) return false;
    if (::stat(BytesOfName(name).constData(), &named) != 0) return false;
    return named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}
