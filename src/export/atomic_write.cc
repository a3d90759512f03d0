// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

#include "export/native_name.h"

namespace {

/// How many links are followed to the file a name stands for, as the system itself allows.
constexpr int kMostLinks = 40;

/// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    /// Closes it now; the system's error number, 0 when it closed cleanly.
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }
    int fd;
};

FileFailure SystemFailure(const QString& path, int systemError) {
    FileFailure f;
    f.file = path;
    f.systemError = systemError != 0 ? systemError : EIO;
    return f;
}

/// Writes every byte, going on after short writes: a nearly full disk may take part of what it
/// is given, and says why only when a further write takes nothing. The system's error number,
/// 0 on success.
int WriteAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

/// The folder part of a name ("." for a bare name), and the name with links followed: a link
/// is written through, as a program that opened the name would, and stays a link.
QByteArray FolderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

QByteArray LinkTarget(const QByteArray& name) {
    QByteArray target = name;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st;
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        QByteArray to(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(target.constData(), to.data(), static_cast<size_t>(to.size()));
        if (n < 0 || n >= to.size()) return target;
        to.truncate(n);
        // A relative link is relative to the folder the link is in.
        target = to.startsWith('/') ? to : FolderOf(target) + '/' + to;
    }
    return target;
}

/// A name beside the target that nothing has yet: ".sylvanor-" and six random letters, short
/// so that it fits wherever the target's own name fits.
QByteArray FreshName(const QByteArray& folder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = folder + "/.sylvanor-";
    for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(62)];
    return name;
}

/// The new file, written beside its target: without a name while it is written (a kill leaves
/// nothing behind) where the file system allows it, else under a fresh name of its own.
struct NewFile {
    Descriptor descriptor;
    QByteArray name;  ///< empty while it has none
};

/// Opens the new file in the folder with the mode it is created with (the umask applies);
/// the system's error number, 0 on success.
int OpenNewFile(const QByteArray& folder, mode_t mode, NewFile& file) {
#ifdef O_TMPFILE
    // Linking it into the folder afterwards goes through /proc; without it, a named file.
    if (::access("/proc/self/fd", X_OK) == 0) {
        file.descriptor.fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (file.descriptor.fd >= 0) return 0;
        // A file system without unnamed files says so in one of these ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.name = FreshName(folder);
        file.descriptor.fd =
            ::open(file.name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (file.descriptor.fd >= 0) return 0;
        file.name.clear();
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

/// Gives an unnamed file a fresh name in its folder; the system's error number, 0 on success.
int NameTheFile(const QByteArray& folder, NewFile& file) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.descriptor.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = FreshName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            file.name = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

/// Replaces the regular file (or nothing) at target with bytes, through a new file renamed over
/// it. The system's error number, 0 on success; on failure nothing new is left behind.
int ReplaceRegularFile(const QByteArray& target, QByteArrayView bytes) {
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // A file the user may not write is not replaced, though its folder would allow it.
    if (exists && ::access(target.constData(), W_OK) != 0) return errno;
    const QByteArray folder = FolderOf(target);
    NewFile file;
    // Until it has the earlier file's permissions, nobody else may read the new one.
    if (const int error = OpenNewFile(folder, exists ? 0600 : 0666, file)) return error;
    int error = WriteAll(file.descriptor.fd, bytes);
    // A failed flush to the disk loses bytes on some file systems; others cannot flush at all.
    if (error == 0 && ::fsync(file.descriptor.fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error == 0 && exists && ::fchmod(file.descriptor.fd, existing.st_mode & 0777) != 0)
        error = errno;
    if (error == 0 && file.name.isEmpty()) error = NameTheFile(folder, file);
    if (error == 0) error = file.descriptor.Close();
    if (error == 0 && std::rename(file.name.constData(), target.constData()) != 0) error = errno;
    if (error != 0 && !file.name.isEmpty()) ::unlink(file.name.constData());
    return error;
}

/// Writes into a device, a pipe or a socket as it is; the system's error number, 0 on success.
int WriteIntoDevice(const QByteArray& name, QByteArrayView bytes) {
    Descriptor device(::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (device.fd < 0) return errno;
    if (const int error = WriteAll(device.fd, bytes)) return error;
    return device.Close();
}

/// Writes everything to an open device (standard output), going on after short writes.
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
    // One way for every name, whatever its bytes (native_name.h): the system's own calls on them.
    const QByteArray name = BytesOfName(path);
    struct stat st;
    // What the name is decides, not where it lies: /dev/shm and /proc/self/cwd hold files too.
    const bool exists = ::stat(name.constData(), &st) == 0;
    int error = 0;
    if (exists && S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (exists && !S_ISREG(st.st_mode))
        // Renaming a file over a device or a pipe would replace it, and whoever reads from it
        // would wait for ever.
        error = WriteIntoDevice(name, bytes);
    else
        error = ReplaceRegularFile(LinkTarget(name), bytes);
    if (error != 0) return SystemFailure(path, error);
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
