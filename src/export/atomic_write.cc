// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/atomic_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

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
