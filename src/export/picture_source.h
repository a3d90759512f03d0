// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file read from its start as the recipe readers need it: a regular file, standard
// input or a FIFO, or bytes already in memory. A reader looks a little ahead, takes what it needs
// and skips what it does not, so that finding a recipe holds no more in memory than the reader
// asks to see at once, and takes the time of reading what lies before the recipe (a file skips
// it without reading). A stream (a pipe) is read no further than the largest picture file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class PictureSource {
public:
    /// Bytes in memory.
    explicit PictureSource(const QByteArray& bytes);
    /// An open file descriptor, which stays open: a regular file of `size` bytes, read where
    /// its readers ask, or (size < 0) a stream, read once from where it stands, at most `limit`
    /// bytes of it.
    PictureSource(int fd, qint64 size, qint64 limit);
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    /// Where the next byte is read, from the start of the file.
    qint64 position() const { return pos; }
    /// The next n bytes, fewer only at the end, without moving past them. The view holds until
    /// the next call.
    QByteArrayView Peek(qsizetype n);
    /// The next n bytes, fewer only at the end, and moves past them.
    QByteArray Read(qsizetype n);
    /// The next byte, or -1 at the end.
    int Get() {
        const qint64 at = pos - bufferStart;
        if (at >= 0 && at < buffer.size()) {
            ++pos;
            return static_cast<unsigned char>(buffer[static_cast<qsizetype>(at)]);
        }
        return GetSlowly();
    }
    /// Moves past n bytes (or to the end).
    void Skip(qint64 n);
    /// Moves to an offset from the start: forward always, back only where the bytes can be had
    /// again (in memory, a regular file, or still held from a stream). False otherwise.
    bool Seek(qint64 offset);
    /// Moves to where `marker` next begins, looking at a piece at a time; false (at the end)
    /// when it does not come again.
    bool SkipTo(QByteArrayView marker);
    /// Whether nothing is left to read.
    bool AtEnd() { return Peek(1).isEmpty(); }

    /// The system's error number of a read that failed (which ends the file), 0 if none did.
    int error() const { return systemError; }
    /// Whether a stream went on past its limit (and was taken to end there).
    bool tooLarge() const { return overLimit; }

private:
    int GetSlowly();
    /// Reads into the buffer towards `wanted` bytes from the position on, keeping what it holds
    /// of them; false when nothing more came.
    bool Fill(qsizetype wanted);
    /// Reads up to n bytes at offset `at` of the file into `into`; the count, 0 at the end.
    qsizetype ReadFile(char* into, qsizetype n, qint64 at);

    const QByteArray* memory = nullptr;
    int fd = -1;
    qint64 size = -1;  ///< a regular file's size; -1 for a stream
    qint64 limit = 0;  ///< how far a stream is read
    qint64 pos = 0;
    /// Bytes of the file from bufferStart on (all of them for a source in memory).
    QByteArray buffer;
    qint64 bufferStart = 0;
    qint64 streamRead = 0;  ///< how far a stream has been read
    int systemError = 0;
    bool overLimit = false;
};
