// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/atomic_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/native_name.h"

namespace {

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

/// A write may take only part of what it is given (a disk that is nearly full); the system says
/// why only when a further write takes nothing, so write again until all is taken or a write
/// fails. Returns the device's reason on failure, the empty text on success.
QString WriteEverything(QIODevice& device, QByteArrayView bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = device.errorString();
            return reason.isEmpty() || reason == QLatin1String("Unknown error")
                       ? QStringLiteral("the device took no more bytes")
                       : reason;
        }
        done += n;
    }
    return QString();
}

/// WriteFileAtomically for a name Qt's file classes cannot open (native_name.h): the same
/// steps, a temporary file beside the target renamed over it, on the name's own bytes.
QString WriteRawNameAtomically(const QString& path, QByteArrayView bytes) {
    const QByteArray target = BytesOfName(path);
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temporary = target.left(slash + 1) + ".sylvanor-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    fchmod(fd, 0666 & ~CurrentUmask());
    QFile file;
    QString reason;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        reason = file.errorString();
    if (reason.isEmpty()) reason = WriteEverything(file, bytes);
    if (reason.isEmpty() && fsync(fd) != 0) reason = QString::fromLocal8Bit(std::strerror(errno));
    file.close();
    if (reason.isEmpty() && std::rename(temporary.constData(), target.constData()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) unlink(temporary.constData());
    return reason;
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

QString WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    const auto failure = [&](const QString& reason) {
        return QStringLiteral("Cannot save \"%1\": %2").arg(path, reason);
    };
    if (IsNoFile(path)) {
        // A device or a pipe is written straight into: renaming a file over it would replace
        // it, and whoever reads from it would wait for ever.
        QFile straight(path);
        if (!straight.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failure(straight.errorString());
        if (const QString reason = WriteEverything(straight, bytes); !reason.isEmpty())
            return failure(reason);
        return QString();
    }
    if (HoldsRawBytes(path)) {
        const QString reason = WriteRawNameAtomically(path, bytes);
        return reason.isEmpty() ? QString() : failure(reason);
    }
    QSaveFile file(path);
    // Unbuffered, so each write reaches the system at once and its failure is seen here rather
    // than in a flush whose error QSaveFile may not keep.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    if (const QString reason = WriteEverything(file, bytes); !reason.isEmpty()) {
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit()) return failure(file.errorString());
    return QString();
}

QString WriteAllTo(QIODevice& device, QByteArrayView bytes, const QString& name) {
    const QString reason = WriteEverything(device, bytes);
    if (reason.isEmpty()) return QString();
    return QStringLiteral("Cannot write %1: %2").arg(name, reason);
}
