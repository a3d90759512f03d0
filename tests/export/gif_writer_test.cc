// SPDX-License-Identifier: GPL-3.0-or-later
// GIF frames and transparency: an animation reads back frame by frame as the frames it was
// given, with one palette and only the changed parts stored; fully transparent pixels stay
// transparent.
#include "export/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "support/picture_difference.h"

namespace {

/// Frame k: a white picture with k + 1 coloured discs, each frame adding one to the last.
QImage Discs(int k, QColor background = Qt::white) {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(0x54, 0x30, 0x0E), QColor(0, 0xBB, 0x33),
                              QColor(0xF0, 0x1A, 2), QColor(0x20, 0x40, 0xC0)};
    for (int i = 0; i <= k; ++i) {
        p.setBrush(colours[i % 4]);
        p.drawEllipse(QPointF(20 + 25 * i, 40), 12, 12);
    }
    return image;
}

std::vector<QImage> ReadFrames(QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    for (QImage f = reader.read(); !f.isNull(); f = reader.read())
        frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

/// The frames a viewer shows, worked out from the file as the format says, with giflib: each
/// frame's opaque pixels over what the one before left, which its disposal then leaves or
/// clears to transparent. The last frame's disposal leads into the first frame again, which is
/// shown once more at the end. Each picture is ARGB, transparent black where nothing shows.
std::vector<QImage> ShownFrames(const QByteArray& bytes) {
    struct Source {
        const QByteArray* bytes;
        qsizetype at = 0;
    } source{&bytes};
    auto read = [](GifFileType* gif, GifByteType* into, int wanted) -> int {
        auto* s = static_cast<Source*>(gif->UserData);
        const qsizetype n = std::min<qsizetype>(wanted, s->bytes->size() - s->at);
        memcpy(into, s->bytes->constData() + s->at, static_cast<size_t>(n));
        s->at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    std::vector<QImage> shown;
    if (!gif || DGifSlurp(gif) != GIF_OK) return shown;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    canvas.fill(0);
    for (int k = 0; k <= gif->ImageCount; ++k) {
        const SavedImage& frame = gif->SavedImages[k % gif->ImageCount];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, k % gif->ImageCount, &control);
        const GifImageDesc& d = frame.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = frame.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        shown.push_back(canvas);
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) canvas.setPixel(d.Left + x, d.Top + y, 0);
    }
    DGifCloseFile(gif, &error);
    return shown;
}

/// Frame k of a loop of four: one disc on nothing, moving along; the transparent background
/// it leaves must become transparent again in every frame a viewer shows.
QImage MovingDisc(int k) {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x54, 0x30, 0x0E));
    p.drawEllipse(QPointF(20 + 25 * k, 40 - 5 * k), 12, 12);
    return image;
}

/// The disc's loop, but the last frame is the disc's colour from edge to edge: the palette,
/// chosen from it, has no transparent entry of its own.
QImage DiscFillingAtLast(int k) {
    QImage image = MovingDisc(k);
    if (k == 3) image.fill(QColor(0x54, 0x30, 0x0E));
    return image;
}

}  // namespace

TEST(WriteGifAnimation, EveryFrameShownIsTheFrameGivenTransparencyIncluded) {
    for (const auto& make : {std::function<QImage(int)>(MovingDisc),
                             std::function<QImage(int)>([](int k) { return Discs(k); }),
                             std::function<QImage(int)>(DiscFillingAtLast)}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_EQ(WriteGifAnimation(make, {5, 5, 5, 5}, buffer), QString());
        const std::vector<QImage> shown = ShownFrames(bytes);
        ASSERT_EQ(shown.size(), 5u) << "four frames and the first again";
        for (size_t k = 0; k < shown.size(); ++k) {
            const QImage given =
                make(static_cast<int>(k % 4)).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < given.height(); ++y)
                for (int x = 0; x < given.width(); ++x)
                    ASSERT_EQ(qAlpha(shown[k].pixel(x, y)) == 0, qAlpha(given.pixel(x, y)) == 0)
                        << "frame " << k << " at " << x << "," << y;
            EXPECT_LT(MeanError(shown[k], given), 1.0) << "frame " << k;
        }
    }
}

// A GIF's delays are whole hundredths: spread over the frames, they add up to the loop's length.
TEST(DelaysForRate, TheLoopLastsFramesOverRateToAHundredth) {
    const struct {
        int frames;
        double rate;
        int total, least, most;
    } cases[] = {
        {24, 12, 200, 8, 9},      {24, 30, 80, 3, 4},  {10, 25, 40, 4, 4},
        {7, 50, 14, 2, 2},        {50, 45, 111, 2, 3}, {3, 0.01, 30000, 10000, 10000},
        {1000, 49.9, 2004, 2, 3},
    };
    for (const auto& c : cases) {
        const std::vector<int> delays = DelaysForRate(c.frames, c.rate);
        ASSERT_EQ(delays.size(), size_t(c.frames));
        EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0), c.total) << c.rate;
        EXPECT_EQ(*std::min_element(delays.begin(), delays.end()), c.least) << c.rate;
        EXPECT_EQ(*std::max_element(delays.begin(), delays.end()), c.most) << c.rate;
    }
}

TEST(WriteGifAnimation, EveryFrameReadsBackAsGivenAndLoops) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    std::vector<int> asked;
    ASSERT_EQ(WriteGifAnimation(
                  4,
                  [&](int k) {
                      asked.push_back(k);
                      return Discs(k);
                  },
                  25, buffer),
              QString());
    EXPECT_EQ(asked.front(), 3) << "the last frame chooses the palette";

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "gif");
    EXPECT_EQ(reader.imageCount(), 4);
    EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
    ASSERT_FALSE(reader.read().isNull());
    EXPECT_EQ(reader.nextImageDelay(), 250);

    const std::vector<QImage> frames = ReadFrames(bytes);
    ASSERT_EQ(frames.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const QImage expected = Discs(k).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(frames[k].size(), expected.size());
        EXPECT_LT(MeanError(frames[k], expected), 1.0) << "frame " << k;
    }
    // A disc drawn in frame 0 has the same pixels in every later frame.
    for (int k = 1; k < 4; ++k)
        for (int y = 28; y < 52; ++y)
            for (int x = 8; x < 32; ++x)
                ASSERT_EQ(frames[k].pixel(x, y), frames[0].pixel(x, y))
                    << k << " " << x << "," << y;
}

TEST(WriteGifAnimation, LaterFramesStoreOnlyWhatChanged) {
    auto size = [](int frames) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(WriteGifAnimation(
                      frames, [](int) { return Discs(3); }, 10, buffer),
                  QString());
        return bytes.size();
    };
    // Ten frames of one picture cost one picture and nine one-pixel frames.
    EXPECT_LT(size(10), size(1) + 9 * 40);
}

TEST(WriteGifAnimation, RefusesWhatItCannotWrite) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_NE(WriteGifAnimation(
                  0, [](int) { return Discs(0); }, 10, buffer),
              QString());
    EXPECT_NE(WriteGifAnimation(
                  2, [](int) { return Discs(0); }, 65536, buffer),
              QString());
    EXPECT_NE(WriteGifAnimation(
                  2, [](int k) { return k ? Discs(0) : Discs(0).scaled(10, 10); }, 10, buffer),
              QString());
}

TEST(WriteGif, FullyTransparentPixelsStayTransparent) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_EQ(WriteGif(Discs(1, Qt::transparent), buffer), QString());
    const std::vector<QImage> frames = ReadFrames(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(qAlpha(frames[0].pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(frames[0].pixel(20, 40)), 255);
    EXPECT_LE(std::abs(qRed(frames[0].pixel(20, 40)) - 0x54), 6);
}
