// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/bmp_gap.h"

#include <algorithm>
#include <cstdint>

#include "export/recipe_readers.h"
#include "tree/recipe_text.h"

namespace {

constexpr qsizetype kFileHeader = 14;

uint32_t Le32(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

void PutLe32(QByteArray& b, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

/// Where the gap may begin (after the headers) and where the pixels begin; false for a file
/// this does not understand.
bool Layout(const QByteArray& bmp, qsizetype& headersEnd, qsizetype& pixels) {
    if (bmp.size() < kFileHeader + 4 || !bmp.startsWith("BM")) return false;
    const uint32_t infoSize = Le32(bmp, kFileHeader);
    pixels = Le32(bmp, 10);
    // The colour table follows the info header; a gap can only come after it, so for simplicity
    // files with one (palettes) are left as they are.
    headersEnd = kFileHeader + infoSize;
    if (infoSize < 40 || headersEnd > pixels || pixels > bmp.size()) return false;
    const uint16_t bits = static_cast<uint8_t>(bmp[kFileHeader + 14]) |
                          static_cast<uint8_t>(bmp[kFileHeader + 15]) << 8;
    const uint32_t colours = Le32(bmp, kFileHeader + 32);
    return bits > 8 && colours == 0;
}

}  // namespace

QByteArray WithGapText(const QByteArray& bmp, const QByteArray& text) {
    qsizetype headersEnd, pixels;
    if (!Layout(bmp, headersEnd, pixels) || pixels != headersEnd) return bmp;
    // Pixel rows start on a four-byte boundary in many readers' minds; keep the offset so.
    QByteArray gap = text;
    while ((headersEnd + gap.size()) % 4 != 0) gap.append('\0');
    QByteArray out = bmp;
    out.insert(headersEnd, gap);
    PutLe32(out, 10, static_cast<uint32_t>(pixels + gap.size()));
    PutLe32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

QByteArray GapText(PictureSource& bmp, qsizetype largest, QString& problem) {
    // The headers up to the colour count: far less than any gap begins after.
    const QByteArray headers = bmp.Peek(kFileHeader + 36).toByteArray();
    if (headers.size() < kFileHeader + 36 || !headers.startsWith("BM")) return QByteArray();
    const uint32_t infoSize = Le32(headers, kFileHeader);
    const qint64 pixels = Le32(headers, 10);
    const qint64 headersEnd = kFileHeader + qint64(infoSize);
    const uint16_t bits = static_cast<uint8_t>(headers[kFileHeader + 14]) |
                          static_cast<uint8_t>(headers[kFileHeader + 15]) << 8;
    const uint32_t colours = Le32(headers, kFileHeader + 32);
    if (infoSize < 40 || headersEnd > pixels || bits <= 8 || colours != 0) return QByteArray();
    if (!bmp.Seek(headersEnd)) return QByteArray();
    // One byte more than the longest text, to tell one that is longer.
    const qint64 wanted = std::min<qint64>(pixels - headersEnd, largest + 1);
    QByteArray text = bmp.Read(static_cast<qsizetype>(wanted));
    const qsizetype end = text.indexOf('\0');
    if (end >= 0) return text.left(end);
    if (text.size() < wanted) {
        if (text.startsWith(kRecipeHeading))
            problem = QStringLiteral("the file is cut short inside its recipe");
        return QByteArray();
    }
    if (text.size() > largest) {
        problem = TooLongReason(largest);
        return QByteArray();
    }
    return text;
}
