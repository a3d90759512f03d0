// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/atomic_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

#include "export/native_name.h"

namespace {

/// A write may take only part of what it is given (a disk that is nearly full); the system says
/// why only when a further write takes nothing, so write again until all is taken or a write
/// fails. Returns the failure (without a file name), or nullopt on success.
std::optional<FileFailure> WriteEverything(QIODevice& device, QByteArrayView bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = device.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            FileFailure failure;
            failure.systemError = errno;
            const QString reason = device.errorString();
            failure.systemWords = reason.isEmpty() || reason == QLatin1String("Unknown error")
                                      ? QStringLiteral("the device took no more bytes")
                                      : reason;
            return failure;
        }
        done += n;
    }
    return std::nullopt;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

/// ReplaceFile for a name Qt's file classes cannot open (native_name.h): the same steps, a
/// temporary file beside the target renamed over it, on the name's own bytes. Returns the
/// system's error number, 0 on success.
int ReplaceRawName(const QString& path, QByteArrayView bytes, QString& words) {
    const QByteArray target = BytesOfName(path);
    QByteArray temporary = target.left(target.lastIndexOf('/') + 1) + ".sylvanor-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;
    fchmod(fd, 0666 & ~CurrentUmask());
    QFile file;
    int error = 0;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        error = EIO;
    if (error == 0)
        if (std::optional<FileFailure> failure = WriteEverything(file, bytes)) {
            error = failure->systemError ? failure->systemError : EIO;
            words = failure->systemWords;
        }
    if (error == 0 && fsync(fd) != 0) error = errno;
    file.close();
    if (error == 0 && std::rename(temporary.constData(), target.constData()) != 0) error = errno;
    if (error != 0) unlink(temporary.constData());
    return error;
}

/// Whether the name is a device or a pipe rather than a file: something that exists and is not
/// a regular file, or a name the system gives to an open file (/dev/stdout, /dev/fd/3), which
/// cannot be replaced by renaming.
bool IsNoFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return true;
    return path.startsWith(QLatin1String("/dev/")) || path.startsWith(QLatin1String("/proc/"));
}

}  // namespace

std::optional<FileFailure> ReplaceFile(const QString& path, QByteArrayView bytes) {
    // The system's error number is taken at once, before anything else may set it.
    const auto failure = [&](const QSaveFile& file, int systemError) {
        FileFailure f;
        f.file = path;
        f.systemError = systemError;
        f.systemWords = file.errorString();
        return f;
    };
    if (IsNoFile(path)) {
        // A device or a pipe is written straight into: renaming a file over it would replace
        // it, and whoever reads from it would wait for ever.
        QFile straight(path);
        errno = 0;
        if (!straight.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            FileFailure f;
            f.file = path;
            f.systemError = errno;
            f.systemWords = straight.errorString();
            return f;
        }
        if (std::optional<FileFailure> written = WriteEverything(straight, bytes)) {
            written->file = path;
            return written;
        }
        return std::nullopt;
    }
    if (HoldsRawBytes(path)) {
        QString words;
        if (const int error = ReplaceRawName(path, bytes, words)) {
            FileFailure f;
            f.file = path;
            f.systemError = error;
            f.systemWords = words;
            return f;
        }
        return std::nullopt;
    }
    QSaveFile file(path);
    // Unbuffered, so each write reaches the system at once and its failure is seen here rather
    // than in a flush whose error QSaveFile may not keep.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(file, errno);
    if (std::optional<FileFailure> written = WriteEverything(file, bytes)) {
        file.cancelWriting();
        written->file = path;
        return written;
    }
    errno = 0;
    if (!file.commit()) return failure(file, errno);
    return std::nullopt;
}

QString WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    const std::optional<FileFailure> failure = ReplaceFile(path, bytes);
    return failure ? FileFailureInEnglish(*failure) : QString();
}

QString WriteAllTo(QIODevice& device, QByteArrayView bytes, const QString& name) {
    const std::optional<FileFailure> failure = WriteEverything(device, bytes);
    if (!failure) return QString();
    return QStringLiteral("Cannot write %1: %2").arg(name, FileFailureReasonInEnglish(*failure));
}
