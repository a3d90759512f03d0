// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

/// How much a file is read at a time: large enough that the calls cost little, small enough
/// that a reader which skips along takes no memory to speak of.
constexpr qsizetype kPiece = 64 * 1024;

}  // namespace

PictureSource::PictureSource(const QByteArray& bytes) : memory(&bytes), buffer(bytes) {}

PictureSource::PictureSource(int fd, qint64 size, qint64 limit)
    : fd(fd), size(size), limit(limit) {}

qsizetype PictureSource::ReadFile(char* into, qsizetype n, qint64 at) {
    for (;;) {
        ssize_t got;
        if (size >= 0) {
            got = ::pread(fd, into, static_cast<size_t>(n), at);
        } else {
            // A stream gives its bytes once: never more than the limit, and one over it tells.
            const qint64 left = limit + 1 - streamRead;
            if (left <= 0) return 0;
            got = ::read(fd, into, static_cast<size_t>(std::min<qint64>(n, left)));
            if (got > 0) streamRead += got;
            if (streamRead > limit) {
                overLimit = true;
                got -= static_cast<ssize_t>(streamRead - limit);
                if (got <= 0) return 0;
            }
        }
        if (got >= 0) return static_cast<qsizetype>(got);
        if (errno == EINTR) continue;
        systemError = errno;
        return 0;
    }
}

bool PictureSource::Fill(qsizetype wanted) {
    if (memory || systemError || overLimit) return false;
    if (pos < bufferStart || pos > bufferStart + buffer.size()) {
        // Skipping along a stream: read up to the position and let it go.
        QByteArray discard(size < 0 ? kPiece : 0, Qt::Uninitialized);
        while (size < 0 && streamRead < pos)
            if (ReadFile(discard.data(), std::min<qint64>(kPiece, pos - streamRead), 0) == 0)
                return false;
        buffer.clear();
        bufferStart = pos;
    } else if (pos > bufferStart) {
        // What lies before the position is not needed again.
        buffer.remove(0, static_cast<qsizetype>(pos - bufferStart));
        bufferStart = pos;
    }
    const qsizetype before = buffer.size();
    const qsizetype more = std::max(wanted - before, kPiece);
    buffer.resize(before + more);
    const qsizetype got = ReadFile(buffer.data() + before, more, bufferStart + before);
    buffer.resize(before + got);
    return got > 0;
}

QByteArrayView PictureSource::Peek(qsizetype n) {
    while ((pos < bufferStart || pos + n > bufferStart + buffer.size()) && Fill(n)) {
    }
    const qint64 at = pos - bufferStart;
    if (at < 0 || at >= buffer.size()) return {};
    return QByteArrayView(buffer.constData() + at, std::min<qint64>(n, buffer.size() - at));
}

QByteArray PictureSource::Read(qsizetype n) {
    const QByteArray bytes = Peek(n).toByteArray();
    pos += bytes.size();
    return bytes;
}

int PictureSource::GetSlowly() {
    const QByteArrayView next = Peek(1);
    if (next.isEmpty()) return -1;
    ++pos;
    return static_cast<unsigned char>(next[0]);
}

void PictureSource::Skip(qint64 n) {
    if (n <= 0) return;
    // Never past the end of what can be there: a length read from a damaged file may be huge.
    const qint64 end = memory ? memory->size() : size >= 0 ? size : limit + 1;
    pos = std::min(pos + n, std::max(end, pos));
}

bool PictureSource::Seek(qint64 offset) {
    if (offset < 0) return false;
    if (offset >= pos || memory || size >= 0 || offset >= bufferStart) {
        if (offset >= pos)
            Skip(offset - pos);
        else
            pos = offset;
        return pos == offset;
    }
    return false;
}

bool PictureSource::SkipTo(QByteArrayView marker) {
    for (;;) {
        const QByteArrayView ahead = Peek(std::max(kPiece, 2 * marker.size()));
        const qsizetype at = ahead.indexOf(marker);
        if (at >= 0) {
            Skip(at);
            return true;
        }
        if (ahead.size() < marker.size()) {
            Skip(ahead.size());
            return false;
        }
        // The marker may begin in the last bytes looked at and end in the next piece.
        Skip(ahead.size() - marker.size() + 1);
    }
}
