// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/bmp_writer.h"

#include <cstring>

#include "render/raster_threads.h"

namespace {

// The 14-byte file header followed by the 40-byte info header; the gap text, when there is any,
// starts right after them at byte 54.
constexpr qsizetype kHeaders = 14 + 40;
/// What Qt states when the picture has no resolution: 72 dots an inch.
constexpr int kUnstatedResolution = 2834;

// BMP fields are little-endian, so the low byte goes first; only the low 16 bits of `v` are
// written.
void PutLe16(char* at, uint32_t v) {
    at[0] = static_cast<char>(v);
    at[1] = static_cast<char>(v >> 8);
}
void PutLe32(char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

QByteArray OpaqueBmp(const PixelRows& rows, const QByteArray& gapText) {
    if (rows.IsEmpty()) return QByteArray();
    // Each row is padded to a multiple of four bytes. For width 5: 15 bytes of pixels become (120
    // + 31) / 32 * 4 = 16.
    const qsizetype rowBytes = (static_cast<qsizetype>(rows.width) * 24 + 31) / 32 * 4;
    const qsizetype pixelBytes = rowBytes * rows.height;
    // The gap ends on a four-byte boundary, as bmp_gap.h keeps it.
    const qsizetype gap =
        gapText.isEmpty() ? 0 : (kHeaders + gapText.size() + 3) / 4 * 4 - kHeaders;
    // With a 5-byte text the gap is (54 + 5 + 3) / 4 * 4 - 54 = 6, so the pixels start at 60.
    const qsizetype offset = kHeaders + gap, size = offset + pixelBytes;
    // The size and offset fields hold only 32 bits.
    if (size > UINT32_MAX) return QByteArray();
    QByteArray bmp(size, Qt::Uninitialized);
    char* h = bmp.data();
    // Zeroing up to the pixels leaves every header field not set below at 0 (no compression, no
    // colour table) and pads the text with NULs. The pixels stay uninitialised because the loop
    // writes every byte of them, row padding included.
    std::memset(h, 0, static_cast<size_t>(offset));
    h[0] = 'B';
    h[1] = 'M';
    PutLe32(h + 2, static_cast<uint32_t>(size));
    PutLe32(h + 10, static_cast<uint32_t>(offset));
    PutLe32(h + 14, 40);
    PutLe32(h + 18, static_cast<uint32_t>(rows.width));
    PutLe32(h + 22, static_cast<uint32_t>(rows.height));  // positive: rows bottom up
    PutLe16(h + 26, 1);
    PutLe16(h + 28, 24);
    PutLe32(h + 34, static_cast<uint32_t>(pixelBytes));
    PutLe32(h + 38,
            static_cast<uint32_t>(rows.dotsPerMeterX ? rows.dotsPerMeterX : kUnstatedResolution));
    PutLe32(h + 42,
            static_cast<uint32_t>(rows.dotsPerMeterY ? rows.dotsPerMeterY : kUnstatedResolution));
    std::memcpy(h + kHeaders, gapText.constData(), static_cast<size_t>(gapText.size()));

    uchar* const pixels = reinterpret_cast<uchar*>(bmp.data()) + offset;
    // There are at most 64 stripes of whole rows, each writing its own output rows. The products
    // use 64 bits so that height * s cannot overflow. For height 100, stripe 1 covers rows 1 to 2
    // (100 * 1 / 64 = 1 up to 100 * 2 / 64 = 3, exclusive).
    const int stripes = std::min(rows.height, 64);
    ParallelFor(stripes, [&](int s) {
        const int first = static_cast<int>(static_cast<qint64>(rows.height) * s / stripes);
        const int end = static_cast<int>(static_cast<qint64>(rows.height) * (s + 1) / stripes);
        for (int y = first; y < end; ++y) {
            const uint32_t* row = rows.Row(y);
            // A positive height means the file stores rows bottom up, so picture row 0 lands in
            // the last file row.
            uchar* out = pixels + (rows.height - 1 - y) * rowBytes;
            for (int x = 0; x < rows.width; ++x) {
                // BMP stores each pixel as blue, green, red. The three low bytes go out lowest
                // first, and the top byte is dropped because the rows are opaque.
                out[0] = static_cast<uchar>(row[x]);
                out[1] = static_cast<uchar>(row[x] >> 8);
                out[2] = static_cast<uchar>(row[x] >> 16);
                out += 3;
            }
            // This zeroes the padding to the row's four-byte boundary: 1 byte for width 5.
            std::memset(out, 0, static_cast<size_t>(rowBytes - rows.width * 3));
        }
    });
    return bmp;
}
