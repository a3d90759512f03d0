// SPDX-License-Identifier: GPL-3.0-or-later
// GIF frames and transparency: an animation reads back frame by frame as the frames it was
// given, with one palette and only the changed parts stored; fully transparent pixels stay
// transparent.
#include "export/gif_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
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

}  // namespace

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
