// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a tree's recipe back out of a picture: every format keeps it, and a picture that holds
// none, or a damaged one, is refused with its reason.
#include "export/picture_recipe.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "export/bmp_gap.h"
#include "export/gif_writer.h"
#include "export/pdf_metadata.h"
#include "export/picture_file.h"
#include "export/picture_formats.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/recipe_text.h"

namespace {

/// The picture as a GIF keeping `comment`.
QByteArray GifWithComment(const QImage& picture, const QByteArray& comment) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // an empty string means the GIF was written.
    EXPECT_EQ(WriteGif(picture, buffer, comment), "");
    return buffer.data();
}

class PictureRecipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        recipe.params = Preset('C');
        recipe.startState = 4242;
        recipe.window = WindowGeometry::AtCreation(640, 500);
        // Records the recipe's drawing into `recorder`, which every Encoded call then encodes.
        DrawPass(recipe, recorder);
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Returns the full path, which ReadPictureRecipe must echo in its messages.
        return file.fileName();
    }
    // A null `with` encodes the picture without any recipe.
    QByteArray Encoded(const QString& format, const PassRecipe* with, double scale = 1) {
        QByteArray bytes;
        EXPECT_EQ(EncodePicture(recorder.picture(), with, {format, scale, std::nullopt, -1}, bytes),
                  "");
        return bytes;
    }

    QTemporaryDir dir;
    PassRecipe recipe;
    PictureRecorder recorder;
};

TEST_F(PictureRecipeTest, EveryFormatKeepsTheRecipeAndStaysAPicture) {
    for (const PictureFormat& format : PictureFormats()) {
        SCOPED_TRACE(format.name.toStdString());
        const QString path =
            Write("t." + format.extensions.first(), Encoded(format.name, &recipe, 2));
        PassRecipe read;
        ASSERT_EQ(ReadPictureRecipe(path, read), "");
        // Recipes are compared through their text form, so every field must round-trip.
        EXPECT_EQ(RecipeText(read), RecipeText(recipe));
        // Vector formats are not decoded as raster images here.
        if (!format.vector) {
            const QImage image(path);
            // At scale 2 the 636 x 302 picture becomes 1272 x 604.
            EXPECT_EQ(image.size(), QSize(636 * 2, 302 * 2)) << "the picture still reads";
        }
    }
}

TEST_F(PictureRecipeTest, APictureWithoutARecipeOrWithABadOneIsRefusedAndChangesNothing) {
    QImage plain(20, 20, QImage::Format_RGB32);
    plain.fill(Qt::white);
    const QString plainPng = dir.filePath("plain.png");
    plain.save(plainPng);
    auto withText = [&](const QString& name, const QString& text) {
        QImage image = plain;
        image.setText(QLatin1String(kRecipeKey), text);
        image.save(dir.filePath(name));
        return dir.filePath(name);
    };
    // 2 << 20 is 2,097,152 filler bytes, twice the 1,048,576-byte bound; turning the first '#'
    // into a newline starts the filler on a line of its own after the recipe.
    const QByteArray longText = QByteArray::fromStdString(RecipeText(recipe)) +
                                QByteArray(2 << 20, '#').replace(0, 1, "\n");
    std::string damaged = RecipeText(recipe);
    // find must locate "TW=20" in the preset's text; at npos the replace would throw
    // std::out_of_range.
    damaged.replace(damaged.find("TW=20"), 5, "TW=lots");
    const QByteArray png = Encoded("png", &recipe);
    const QByteArray pdf = Encoded("pdf", &recipe);
    // Offset of the recipe key in the PDF; the single byte 20 past it is overwritten to damage the
    // embedded recipe.
    const qsizetype pdfRecipe = pdf.indexOf("Sylvanor-Recipe ");
    QByteArray pdfDamaged = pdf;
    pdfDamaged.replace(pdfRecipe + 20, 1, "<");
    // Its recipe chunk claiming 1.8 gigabytes, which were once set aside for it.
    QByteArray lying = png;
    // The four bytes before a chunk's type are its big-endian length field.
    lying.replace(lying.indexOf("zTXt") - 4, 4, QByteArray::fromHex("6F720123"));
    // The "cut-before" PNG ends two bytes before the zTXt chunk's length field, inside the
    // previous chunk's checksum, so no recipe chunk starts at all; "cut.png" ends 40 bytes after
    // that chunk's type.
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {dir.filePath("missing.png"), "No such file"},
        {plainPng, "the picture holds no recipe"},
        {Write("plain.svg", Encoded("svg", nullptr)), "the picture holds no recipe"},
        {Write("noise.png", QByteArray(3000, '\x5a')), "not a picture of a known kind"},
        {Write("mm.tif", "MM is not the start of a TIFF"), "not a picture of a known kind"},
        {withText("damaged.png", QString::fromStdString(damaged)), "TW: \"lots\" is not"},
        {withText("future.png", "Sylvanor-Recipe 7\nTW=3"), "recipe version 7 is not known"},
        {Write("cut.png", png.left(png.indexOf("zTXt") + 40)),
         "the file is cut short inside its recipe"},
        {Write("cut-before.png", png.left(png.indexOf("zTXt") - 6)), "holds no recipe"},
        {Write("plain.pdf", Encoded("pdf", nullptr)), "the picture holds no recipe"},
        {Write("cut.pdf", pdf.left(pdfRecipe + 40)), "the file is cut short inside its recipe"},
        {Write("damaged.pdf", pdfDamaged), "the recipe in its metadata is damaged"},
        {Write("lying.png", lying), "the file is cut short inside its recipe"},
        // A whole recipe followed by two megabytes of comment lines, where no format compresses.
        {Write("long.bmp", WithGapText(Encoded("bmp", nullptr), longText)),
         "longer than 1048576 bytes"},
        {Write("long.gif", GifWithComment(plain, longText)), "longer than 1048576 bytes"},
        {Write("long.pdf", "%PDF-1.4\n" + XmpPacket("t", "c", longText) + "\nendstream\n"),
         "longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        // Starts from the fixture recipe, so the last check proves a refused read leaves its
        // output untouched.
        PassRecipe kept = recipe;
        const QString problem = ReadPictureRecipe(c.path, kept);
        EXPECT_TRUE(problem.contains(c.says)) << problem.toStdString() << " / " << c.says;
        // Every message must also contain the file's path.
        EXPECT_TRUE(problem.contains(c.path)) << "names the file";
        EXPECT_EQ(RecipeText(kept), RecipeText(recipe));
    }
}

// A file cut short in its recipe says so, whatever its format; one cut after its recipe (in its
// pixels or its drawing) still gives it, and one cut before it holds none.
TEST_F(PictureRecipeTest, AFileCutShortSaysWhereWhateverItsFormat) {
    for (const PictureFormat& format : PictureFormats()) {
        SCOPED_TRACE(format.name.toStdString());
        const QByteArray bytes = Encoded(format.name, &recipe);
        // Where the recipe's bytes lie: PNG's are compressed inside their chunk.
        const bool png = format.name == QLatin1String("png");
        // For PNG the span starts right after the chunk type, where its key and compressed text
        // lie; other formats start at the recipe key in plain text.
        const qsizetype begins = png ? bytes.indexOf("zTXt") + 4 : bytes.indexOf("Sylvanor-Recipe");
        ASSERT_GT(begins, 0);
        // PNG's recipe ends where the next IDAT appears within 4096 bytes; other formats allow the
        // recipe's length plus 512 bytes of slack.
        const qsizetype ends = png ? begins + bytes.mid(begins, 4096).indexOf("IDAT")
                                   : begins + qsizetype(RecipeText(recipe).size()) + 512;
        // 40 or 300 bytes into the recipe, chosen to lie before its end.
        const qsizetype inside = png ? begins + 40 : begins + 300;
        ASSERT_LT(ends, bytes.size()) << "the file goes on after its recipe";
        const struct {
            const char* where;
            qsizetype cut;
            const char* says;  ///< nullptr: the recipe reads
        } cuts[] = {
            {"inside the recipe", inside, "the file is cut short inside its recipe"},
            {"after the recipe", (ends + bytes.size()) / 2, nullptr},
            {"before the recipe", begins - 20, "the picture holds no recipe"},
        };
        for (const auto& c : cuts) {
            SCOPED_TRACE(c.where);
            const QString path = Write("cut." + format.extensions.first(), bytes.left(c.cut));
            PassRecipe read;
            const QString problem = ReadPictureRecipe(path, read);
            if (c.says) {
                // endsWith is stricter than contains: the reason must close the message.
                EXPECT_TRUE(problem.endsWith(c.says)) << problem.toStdString();
            } else {
                EXPECT_EQ(problem, "");
                EXPECT_EQ(RecipeText(read), RecipeText(recipe));
            }
        }
    }
}

}  // namespace
