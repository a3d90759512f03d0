// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/bmp_gap.h"

#include <algorithm>
#include <cstdint>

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

QByteArray GapText(const QByteArray& bmp, qsizetype largest) {
    qsizetype headersEnd, pixels;
    if (!Layout(bmp, headersEnd, pixels)) return QByteArray();
    const qsizetype gap = pixels - headersEnd;
    QByteArray text = bmp.mid(headersEnd, largest < 0 ? gap : std::min(gap, largest));
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}
