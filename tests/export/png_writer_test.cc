// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer against Qt's: the same chunks before and after the pixels, byte for byte, and
// the same pixels once decoded, for opaque and translucent pictures of every shape that cuts
// the stripes differently; and a zlib stream that a strict inflater takes whole, its checksum
// included.
#include "export/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <functional>
#include <random>

#include "export/image_file_writer.h"
#include "render/qt/image_raster.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

// The text key passed to EncodePng for every written recipe.
constexpr char kKey[] = "Sylvanor-Recipe";
const QString kRecipe = QStringLiteral("Sylvanor-Recipe 1\nTW=11\nTL=109\nGR=0.813\n");

// A chunk's type and data, without its length and checksum fields.
struct Chunk {
    QByteArray type, data;
};

// Reads a big-endian 32-bit value: bytes 00 00 01 00 give 256.
uint32_t Be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t{u[0]} << 24 | uint32_t{u[1]} << 16 | uint32_t{u[2]} << 8 | uint32_t{u[3]};
}

/// Every chunk, each one's CRC checked.
std::vector<Chunk> Chunks(const QByteArray& png) {
    std::vector<Chunk> chunks;
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    // 12 bytes is an empty chunk's length, type and CRC fields; fewer trailing bytes end the walk.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = Be32(png.constData() + at);
        Chunk c{png.mid(at + 4, 4), png.mid(at + 8, length)};
        // The CRC covers the type and the data, that is, length + 4 bytes starting at the type
        // field.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + at + 4),
                                static_cast<uInt>(length + 4));
        EXPECT_EQ(crc, Be32(png.constData() + at + 8 + length)) << c.type.constData();
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

/// The chunks other than the pixels' (IDAT), whole.
std::vector<QByteArray> Metadata(const QByteArray& png) {
    std::vector<QByteArray> kept;
    for (const Chunk& c : Chunks(png))
        if (c.type != "IDAT") kept.push_back(c.type + c.data);
    return kept;
}

/// The pixels' zlib stream inflated by zlib itself, which checks the stream's checksum;
/// empty when it is damaged or runs on past its end.
QByteArray Inflated(const QByteArray& png) {
    QByteArray stream;
    qsizetype rows = 0;
    for (const Chunk& c : Chunks(png)) {
        if (c.type == "IHDR")
            rows = Be32(c.data.constData() + 4) * (1 + 4 * qsizetype{Be32(c.data.constData())});
        if (c.type == "IDAT") stream += c.data;
    }
    QByteArray out(rows, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    uLong used = static_cast<uLong>(stream.size());
    // Z_OK needs a complete stream with a valid checksum, and `used` must cover every IDAT byte,
    // so trailing bytes after the stream's end count as damage.
    if (uncompress2(reinterpret_cast<Bytef*>(out.data()), &size,
                    reinterpret_cast<const Bytef*>(stream.constData()), &used) != Z_OK ||
        used != static_cast<uLong>(stream.size()))
        return QByteArray();
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

/// The file as Qt's writer made it before: an opaque picture as RGB, a translucent one as RGBA.
QByteArray WithQt(const QImage& image, const QString& text) {
    QByteArray bytes;
    ImageEncoding encoding;
    encoding.format = QStringLiteral("png");
    encoding.recipe = text;
    const QString problem = EncodeWithQt(image, encoding, true, true, bytes);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return bytes;
}

QByteArray Ours(const QImage& image, const QString& text, const PngCompression& c = {}) {
    QByteArray bytes;
    // RowsOf supplies EncodePng's rows; the problem string must be empty on success.
    const QString problem = EncodePng(RowsOf(image), kKey, text, bytes, c);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return bytes;
}

QImage Decoded(const QByteArray& png) {
    // QBuffer takes a non-const pointer, but it is opened read-only, so the bytes are not changed.
    QBuffer buffer(const_cast<QByteArray*>(&png));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Converting to ARGB32 lets decodes stored as RGB and as RGBA compare equal.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QImage Tree(std::optional<uint32_t> background, double scale) {
    TreeParameters params;
    params.NB = 8;
    params.LFOn = true;
    params.WB = true;
    PictureRecorder canvas;
    SetRandomState(7);
    DrawWholeTree(params, ApplicationSettings{}, canvas, WindowGeometry::AtCreation(800, 600));
    RasterOptions options;
    options.background = background;
    options.scale = scale;
    return Rasterise(canvas.picture(), options);
}

/// Every premultiplied (colour, alpha) pair once: x the colour, y the alpha.
QImage EveryAlpha() {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(a));
        for (int c = 0; c < 256; ++c) {
            // Capping every channel at the alpha keeps each value a valid premultiplied pixel: for
            // a = 100 and c = 200, v = 100 and the pixel is (100, 50, 0).
            const uint32_t v = static_cast<uint32_t>(std::min(c, a));
            row[c] = uint32_t(a) << 24 | v << 16 | (v / 2) << 8 | (a - v);
        }
    }
    return image;
}

QImage Noise(int w, int h, bool opaque) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Seeded from the size, so each shape draws the same noise every run while different shapes
    // differ.
    std::mt19937 random(static_cast<unsigned>(w * 7919 + h));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t a = opaque ? 255 : random() % 256;
            // A modulus of a + 1 keeps each channel at most the alpha; alpha 0 forces every
            // channel to 0.
            const uint32_t r = random() % (a + 1), g = random() % (a + 1), b = random() % (a + 1);
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return image;
}

QImage Opaque(QImage image) { return image.convertToFormat(QImage::Format_RGB32); }

struct Case {
    const char* name;
    std::function<QImage()> make;
};

class PngWriter : public testing::TestWithParam<Case> {};

TEST_P(PngWriter, QtsChunksAndPixels) {
    const QImage image = GetParam().make();
    const QByteArray qt = WithQt(image, kRecipe), ours = Ours(image, kRecipe);
    // Every non-pixel chunk must match Qt's byte for byte, in the same order.
    EXPECT_EQ(Metadata(ours), Metadata(qt));
    // A strict inflate must take the whole pixel stream, checksum included.
    EXPECT_FALSE(Inflated(ours).isEmpty());
    const QImage decoded = Decoded(ours);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_TRUE(decoded == Decoded(qt));
}

TEST(PngWriterText, AsQtWritesIt) {
    // A short text (tEXt), one Latin-1 cannot hold (iTXt), one with a tab (iTXt), none.
    const QImage image = Noise(5, 3, false);
    for (const QString& text : {QStringLiteral("short"), QStringLiteral("枝の木\n") + kRecipe,
                                QStringLiteral("a\tb"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        // Each text, including none at all, must lead to the same chunks as Qt's.
        EXPECT_EQ(Metadata(Ours(image, text)), Metadata(WithQt(image, text)));
    }
}

// The noise shapes stretch the rows in different ways: one pixel, 3000 one-pixel rows, a single
// 16384-pixel row, and 9000-wide rows only 37 high.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriter,
    testing::Values(Case{"OpaqueTree", [] { return Tree(std::nullopt, 1); }},
                    Case{"TransparentTree", [] { return Tree(0u, 1.5); }},
                    Case{"TranslucentTree", [] { return Tree(0x80336699u, 1); }},
                    Case{"EveryAlpha", EveryAlpha},
                    Case{"OnePixel", [] { return Noise(1, 1, false); }},
                    Case{"OneColumn", [] { return Noise(1, 3000, true); }},
                    Case{"OneWideRow", [] { return Noise(16384, 1, false); }},
                    Case{"WideStripesOfFewRows", [] { return Noise(9000, 37, true); }},
                    Case{"OpaqueNoiseAsRgb32", [] { return Opaque(Noise(700, 500, true)); }}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PngWriterCompression, EveryFilterAndLevelGivesThePixels) {
    const QImage image = Tree(0u, 1);
    // Qt's decode of its own file without text is the reference for every filter and level.
    const QImage expected = Decoded(WithQt(image, {}));
    // Every filter value from -1 to 4 is tried with levels 1, 4 and 9.
    for (int filter = -1; filter <= 4; ++filter)
        for (int level : {1, 4, 9}) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << ", level " << level);
            const QByteArray ours = Ours(image, {}, PngCompression{level, filter});
            EXPECT_FALSE(Inflated(ours).isEmpty());
            EXPECT_TRUE(Decoded(ours) == expected);
        }
}

TEST(PngWriterCompression, NoPictureIsRefused) {
    // Filled beforehand so the test sees that a refusal leaves the output empty.
    QByteArray bytes = "left over";
    EXPECT_FALSE(EncodePng(RowsOf(QImage()), kKey, {}, bytes).isEmpty());
    EXPECT_TRUE(bytes.isEmpty());
}

}  // namespace
