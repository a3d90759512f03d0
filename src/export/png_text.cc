// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/png_text.h"

#include <zlib.h>

#include <QByteArrayView>
#include <algorithm>
#include <cstdint>

namespace {

uint32_t Be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t{u[0]} << 24 | uint32_t{u[1]} << 16 | uint32_t{u[2]} << 8 | uint32_t{u[3]};
}

/// Inflates a zlib stream to at most `largest` bytes; false with the reason otherwise.
bool Inflated(QByteArrayView compressed, qsizetype largest, QByteArray& out, QString& problem) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        problem = QStringLiteral("its compressed text cannot be read");
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    out.clear();
    char piece[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        const qsizetype made = static_cast<qsizetype>(sizeof piece - z.avail_out);
        if (out.size() + made > largest) {
            inflateEnd(&z);
            problem = QStringLiteral("its recipe text is longer than %1 bytes").arg(largest);
            return false;
        }
        out.append(piece, made);
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        problem = QStringLiteral("its compressed text is damaged");
        return false;
    }
    return true;
}

/// The text of a tEXt, zTXt or iTXt chunk's data after its keyword and NUL.
QString ChunkText(QByteArrayView type, QByteArrayView rest, qsizetype largest, QString& problem) {
    QByteArray inflated;
    if (rest.size() > largest) {
        // A text as stored is never shorter than as read: refused before it is copied.
        problem = QStringLiteral("its recipe text is longer than %1 bytes").arg(largest);
        return QString();
    }
    if (type == "tEXt") return QString::fromLatin1(rest.data(), rest.size());
    if (type == "zTXt") {
        // A compression method (0, zlib) and the compressed text.
        if (rest.isEmpty() || rest[0] != 0) {
            problem = QStringLiteral("its text is compressed in an unknown way");
            return QString();
        }
        if (!Inflated(rest.sliced(1), largest, inflated, problem)) return QString();
        return QString::fromLatin1(inflated);
    }
    // iTXt: a compression flag and method, a language tag and a translated keyword, each ended
    // by a NUL, then the text in UTF-8.
    if (rest.size() < 2) return QString();
    const bool compressed = rest[0] != 0;
    if (compressed && rest[1] != 0) {
        problem = QStringLiteral("its text is compressed in an unknown way");
        return QString();
    }
    QByteArrayView tail = rest.sliced(2);
    for (int field = 0; field < 2; ++field) {
        const qsizetype end = tail.indexOf('\0');
        if (end < 0) return QString();
        tail = tail.sliced(end + 1);
    }
    if (!compressed) return QString::fromUtf8(tail);
    if (!Inflated(tail, largest, inflated, problem)) return QString();
    return QString::fromUtf8(inflated);
}

}  // namespace

QString PngText(PictureSource& png, const char* key, qsizetype largest, QString& problem) {
    problem.clear();
    const QByteArrayView wanted(key);
    constexpr qsizetype kSignature = sizeof kPngSignature - 1;
    if (png.Read(kSignature) != QByteArrayView(kPngSignature, kSignature)) return QString();
    // Each chunk: its length, its type, its data, a CRC of type and data.
    for (;;) {
        const QByteArray head = png.Read(8);
        if (head.size() < 8) break;
        const qint64 length = Be32(head.constData());
        const QByteArray type = head.sliced(4);
        if (type == "IEND") break;
        const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
        const QByteArrayView keyword = png.Peek(wanted.size() + 1);
        // Only the key is there where the file ends right after it.
        const bool ours = text && length > wanted.size() && keyword.startsWith(wanted) &&
                          (keyword.size() == wanted.size() || keyword[wanted.size()] == '\0');
        if (!ours) {
            // Passed over unread, whatever its length claims.
            png.Skip(length + 4);
            continue;
        }
        // Read no further than the longest text the caller takes: a longer one is refused.
        const qint64 most = wanted.size() + 1 + largest + 1 + 4;
        const QByteArray chunk = png.Read(static_cast<qsizetype>(std::min(length + 4, most)));
        if (chunk.size() < std::min(length + 4, most)) {
            problem = QStringLiteral("the file is cut short inside its recipe");
            break;
        }
        if (length + 4 > most) {
            problem = QStringLiteral("its recipe text is longer than %1 bytes").arg(largest);
            break;
        }
        const uLong crc =
            crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(type.data()), 4);
        if (crc32_z(crc, reinterpret_cast<const Bytef*>(chunk.constData()),
                    static_cast<size_t>(length)) != Be32(chunk.constData() + length))
            continue;  // a damaged ancillary chunk, as PNG readers pass over
        const QByteArrayView data(chunk.constData(), length);
        return ChunkText(type, data.sliced(wanted.size() + 1), largest, problem);
    }
    return QString();
}

QString PngText(const QByteArray& png, const char* key, qsizetype largest, QString& problem) {
    PictureSource source(png);
    return PngText(source, key, largest, problem);
}
