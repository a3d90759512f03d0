// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/write_failure.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// QFile loses errno on a failed write ("Unknown error"), so the scratch file is written with
// the system calls themselves.
int ScratchWriteFailure(const QString& folder, const QString& name, qint64 size) {
    // mkstemp replaces the six X characters in place, so the path must sit in a writable buffer;
    // QByteArray::data gives one that ends in a NUL.
    QByteArray path =
        QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".probe-XXXXXX")));
    const int fd = ::mkstemp(path.data());
    // When the file cannot be created at all, for example for lack of permission, that errno is
    // already the reason.
    if (fd < 0) return errno;
    int error = 0;
    const QByteArray block(16 * 1024, ' ');
    // A short write continues from where it stopped and an interrupted call is retried; any other
    // failure ends the loop with its errno.
    for (qint64 written = 0; written < size && !error;) {
        const ssize_t n =
            ::write(fd, block.constData(),
                    static_cast<size_t>(std::min<qint64>(block.size(), size - written)));
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) written += n;
    }
    // fsync asks the system to put the data on the device, which brings out errors such as a full
    // disk that a buffered write may not report.
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    ::unlink(path.constData());
    return error;
}

}  // namespace

WriteFailure WhyNotWritten(const QString& file) {
    WriteFailure failure;
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        // The writer makes the folder first: say what stands in its way.
        QFileInfo up(folder.path());
        while (!up.exists() && !up.isRoot()) up = QFileInfo(up.absolutePath());
        // Walking up stops at the first path that exists. If that path is a file, for example /a
        // when the folder is /a/b/c, it is what blocks making the folder.
        if (up.exists() && !up.isDir()) {
            failure.kind = WriteFailure::FolderIsFile;
            failure.path = up.absoluteFilePath();
        } else {
            failure.kind = WriteFailure::FolderNotMade;
            failure.path = folder.path();
        }
        return failure;
    }
    // A file that does not exist yet has size 0, so the probe writes the 64 KiB minimum; a 200 KiB
    // file is probed with 200 KiB.
    failure.systemError = ScratchWriteFailure(folder.path(), info.fileName(),
                                              std::max<qint64>(info.size(), 64 * 1024));
    failure.kind = failure.systemError ? WriteFailure::SystemRefused : WriteFailure::NotKnown;
    return failure;
}

QString WriteFailureInEnglish(const WriteFailure& failure) {
    switch (failure.kind) {
        case WriteFailure::SystemRefused:
            return qt_error_string(failure.systemError);
        case WriteFailure::FolderIsFile:
            return QStringLiteral("\"%1\" is a file, not a folder").arg(failure.path);
        case WriteFailure::FolderNotMade:
            return QStringLiteral("the folder \"%1\" could not be made").arg(failure.path);
        case WriteFailure::NotKnown:
            // NotKnown falls through to the wording after the switch.
            break;
    }
    return QStringLiteral("the reason is not known");
}

// Each call writes and removes a scratch file again, so this touches the disk every time.
QString WriteFailureReason(const QString& file) {
    return WriteFailureInEnglish(WhyNotWritten(file));
}
