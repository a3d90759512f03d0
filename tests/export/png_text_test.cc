// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG's text chunk read by hand: every kind of text chunk, and chunks that lie about their
// length, are damaged, or would inflate past what a recipe can be.
#include "export/png_text.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QIODevice>
#include <QImage>

namespace {

uint32_t Crc32(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray Be32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (24 - 8 * i));
    return b;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

/// A zlib stream (qCompress puts the length in front of one).
QByteArray Zlib(const QByteArray& text) { return qCompress(text).mid(4); }

/// A small real PNG with the given chunks between its header and its pixels.
QByteArray PngWith(const QByteArray& chunks) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const qsizetype afterHeader = 8 + 25;
    return png.left(afterHeader) + chunks + png.mid(afterHeader);
}

TEST(PngText, EveryKindOfTextChunkReads) {
    const QByteArray text = "Sylvanor-Recipe 1\nTW = 20\n# 日本語\n";
    const QByteArray latin1 = QString::fromUtf8(text).toLatin1();
    const struct {
        const char* kind;
        QByteArray chunks;
        QString reads;
    } cases[] = {
        {"tEXt", Chunk("tEXt", QByteArray("Key\0", 4) + latin1), QString::fromLatin1(latin1)},
        {"zTXt", Chunk("zTXt", QByteArray("Key\0\0", 5) + Zlib(latin1)),
         QString::fromLatin1(latin1)},
        {"iTXt", Chunk("iTXt", QByteArray("Key\0\0\0ja\0鍵\0", 13) + text),
         QString::fromUtf8(text)},
        {"compressed iTXt", Chunk("iTXt", QByteArray("Key\0\1\0\0\0", 8) + Zlib(text)),
         QString::fromUtf8(text)},
        {"after another key and a damaged chunk",
         Chunk("tEXt", QByteArray("Other\0x", 7)) +
             Chunk("tEXt", QByteArray("Key\0wrong", 9)).replace("wrong", "wrunk") +
             Chunk("tEXt", QByteArray("Key\0right", 9)),
         "right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QString problem;
        EXPECT_EQ(PngText(PngWith(c.chunks), "Key", 1 << 20, problem), c.reads);
        EXPECT_EQ(problem, "");
    }
    // Qt's own writer, whichever chunk it picks for a long Latin-1 text and for a Unicode one.
    for (const QString& written :
         {QString("Sylvanor-Recipe 1\n") + QString(60, 'x'), QString::fromUtf8(text)}) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setText("Key", written);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QString problem;
        EXPECT_EQ(PngText(png, "Key", 1 << 20, problem), written);
    }
}

TEST(PngText, LyingOrDamagedChunksGiveNoTextOrTheirReason) {
    const QByteArray good = Chunk("zTXt", QByteArray("Key\0\0", 5) + Zlib("Sylvanor-Recipe 1\n"));
    QByteArray lying = PngWith(good);
    // The length field of the text chunk, made to claim 1.8 gigabytes.
    lying.replace(lying.indexOf("zTXt") - 4, 4, Be32(0x6F720123));
    const struct {
        const char* kind;
        QByteArray png;
        const char* says;  // nullptr: no text and no problem
    } cases[] = {
        {"a length past the end", lying, "the file is cut short inside its recipe"},
        {"cut short inside the chunk", PngWith(good).left(8 + 25 + 12),
         "the file is cut short inside its recipe"},
        {"cut short inside another key's chunk",
         PngWith(Chunk("tEXt", QByteArray("Keys\0x", 6))).left(8 + 25 + 12), nullptr},
        {"no PNG", QByteArray("GIF89a") + good, nullptr},
        {"a text inflating past the bound",
         PngWith(Chunk("zTXt", QByteArray("Key\0\0", 5) + Zlib(QByteArray(3 << 20, '#')))),
         "longer than 1048576 bytes"},
        {"a damaged compressed text",
         PngWith(Chunk("zTXt", QByteArray("Key\0\0", 5) + Zlib("Sylvanor-Recipe 1\n").left(9))),
         "compressed text is damaged"},
        {"an unknown compression",
         PngWith(Chunk("zTXt", QByteArray("Key\0\7", 5) + Zlib("Sylvanor-Recipe 1\n"))),
         "compressed in an unknown way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QString problem;
        EXPECT_EQ(PngText(c.png, "Key", 1 << 20, problem), "");
        if (c.says)
            EXPECT_TRUE(problem.contains(c.says)) << problem.toStdString();
        else
            EXPECT_EQ(problem, "");
    }
}

}  // namespace
