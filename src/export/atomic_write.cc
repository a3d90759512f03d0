// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/atomic_write.h"

#include <QSaveFile>
#include <cerrno>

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
