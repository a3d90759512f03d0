// SPDX-License-Identifier: GPL-3.0-or-later
// Opaque pictures go to their encoders without a copy: a BMP written from the rows and a JPEG
// encoded from a view of them are byte for byte the files that the copy drawn on white gave.
#include "export/bmp_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <random>

#include "export/bmp_gap.h"
#include "export/image_file_writer.h"
#include "export/on_white.h"
#include "export/picture_recipe.h"

namespace {

const QString kRecipe = QStringLiteral("Sylvanor-Recipe 1\nTW=11\nTL=109\n");

QImage OpaqueNoise(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(static_cast<unsigned>(w * 31 + h));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

/// The file as it was made before: Qt's writer given a copy of the picture drawn on white.
QByteArray FromCopy(const QImage& image, const char* format, const QString& recipe) {
    QImage flat = OnWhite(image);
    if (QByteArray(format) == "jpeg" && !recipe.isEmpty()) flat.setText(kRecipeKey, recipe);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(flat));
    if (QByteArray(format) == "bmp" && !recipe.isEmpty())
        bytes = WithGapText(bytes, recipe.toUtf8());
    return bytes;
}

TEST(OpaquePictures, BmpAndJpegAreTheBytesOfACopyOnWhite) {
    // Widths whose rows need each amount of padding.
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 5), QSize(301, 77)})
        for (const QString& recipe : {kRecipe, QString()})
            for (const char* format : {"bmp", "jpeg"}) {
                SCOPED_TRACE(testing::Message() << format << " " << size.width() << "x"
                                                << size.height() << " recipe " << recipe.size());
                const QImage image = OpaqueNoise(size.width(), size.height());
                ImageEncoding encoding;
                encoding.format = QString::fromLatin1(format);
                encoding.recipe = recipe;
                QByteArray bytes;
                EXPECT_TRUE(EncodeImage(image, encoding, bytes).isEmpty());
                EXPECT_EQ(bytes, FromCopy(image, format, recipe));
            }
}

TEST(OpaquePictures, NoRowsNoBmp) { EXPECT_TRUE(OpaqueBmp(PixelRows{}, "text").isEmpty()); }

}  // namespace
