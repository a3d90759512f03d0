// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF writer on any small frames and delays: it writes them, and every frame a viewer shows
// (each frame drawn over what the one before left, as its disposal says, and the first again
// after the last) is transparent exactly where the frame given is.
#include "export/gif_writer.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Source {
    const QByteArray* bytes;
    qsizetype at = 0;
};

int ReadGif(GifFileType* gif, GifByteType* into, int wanted) {
    auto* s = static_cast<Source*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(wanted, s->bytes->size() - s->at);
    std::memcpy(into, s->bytes->constData() + s->at, static_cast<size_t>(n));
    s->at += n;
    return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = 1 + data[0] % 24, height = 1 + data[1] % 24, count = 1 + data[2] % 5;
    std::vector<QImage> frames;
    size_t at = 4;
    for (int k = 0; k < count; ++k) {
        QImage frame(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, at += 2) {
                const uint8_t a = data[at % size], b = data[(at + 1) % size];
                // Transparent often, else an opaque or translucent colour of few shades: at
                // most 128 colours on white, fewer than a palette holds, so that there is room
                // for a transparent entry whatever the last frame shows.
                frame.setPixel(x, y,
                               a % 3 == 0 ? 0u
                                          : qRgba((a & 0xC0), (b & 0xC0), (b << 4) & 0xC0,
                                                  a % 3 == 1 ? 255 : 128));
            }
        frames.push_back(frame);
    }
    // The palette comes from the last frame, which for a tree shows it whole: a last frame
    // with nothing opaque leaves no colour to draw the others with.
    bool lastShows = false;
    for (int y = 0; y < height && !lastShows; ++y)
        for (int x = 0; x < width; ++x) lastShows |= qAlpha(frames.back().pixel(x, y)) != 0;
    if (!lastShows) return 0;
    std::vector<int> delays(count, data[3] % 10);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!WriteGifAnimation([&](int k) { return frames[k]; }, delays, buffer).isEmpty())
        __builtin_trap();

    Source source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGif, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount != count) __builtin_trap();
    std::vector<bool> shown(size_t(width) * height, false);
    for (int k = 0; k <= count; ++k) {
        const int i = k % count;
        const SavedImage& frame = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = frame.ImageDesc;
        if (d.Left + d.Width > width || d.Top + d.Height > height) __builtin_trap();
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                if (frame.RasterBits[y * d.Width + x] != control.TransparentColor)
                    shown[size_t(d.Top + y) * width + d.Left + x] = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (shown[size_t(y) * width + x] != (qAlpha(frames[i].pixel(x, y)) != 0))
                    __builtin_trap();
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x)
                    shown[size_t(d.Top + y) * width + d.Left + x] = false;
    }
    DGifCloseFile(gif, &error);
    return 0;
}
