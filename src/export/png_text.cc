// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/png_text.h"

#include <zlib.h>

#include <QByteArrayView>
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

QString PngText(const QByteArray& png, const char* key, qsizetype largest, QString& problem) {
    problem.clear();
    const QByteArrayView wanted(key);
    constexpr qsizetype kSignature = sizeof kPngSignature - 1;
    if (!png.startsWith(QByteArrayView(kPngSignature, kSignature))) return QString();
    qsizetype at = kSignature;
    // Each chunk: its length, its type, its data, a CRC of type and data.
    while (png.size() - at >= 8) {
        const char* chunk = png.constData() + at;
        const qint64 length = Be32(chunk);
        const QByteArrayView type(chunk + 4, 4);
        if (length > png.size() - at - 12) {
            // The file ends inside this chunk: say so when it is the one that was looked for.
            const QByteArrayView there(chunk + 8, png.size() - at - 8);
            const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
            if (text && there.startsWith(wanted) &&
                (there.size() == wanted.size() || there[wanted.size()] == '\0'))
                problem = QStringLiteral("the file is cut short inside its recipe");
            break;
        }
        if (type == "IEND") break;
        at += 12 + length;
        if (type != "tEXt" && type != "zTXt" && type != "iTXt") continue;
        const uLong crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk + 4),
                                  static_cast<size_t>(length + 4));
        if (crc != Be32(chunk + 8 + length)) continue;
        const QByteArrayView data(chunk + 8, length);
        const qsizetype end = data.indexOf('\0');
        if (end < 0 || data.first(end) != wanted) continue;
        return ChunkText(type, data.sliced(end + 1), largest, problem);
    }
    return QString();
}
