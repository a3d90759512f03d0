// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_formats.h"

#include <QBuffer>
#include <QFileInfo>

#include "export/bmp_gap.h"
#include "export/bmp_writer.h"
#include "export/gif_writer.h"
#include "export/image_file_writer.h"
#include "export/pdf_writer.h"
#include "export/picture_recipe.h"
#include "export/png_text.h"
#include "export/png_writer.h"
#include "export/recipe_readers.h"
#include "export/tiff_description.h"
#include "render/svg_canvas.h"

namespace {

// The table of every format, in the order lookups and the file dialog see them. FormatNamed,
// FormatOfExtension and FormatOfBytes each return the first entry that matches.
std::vector<PictureFormat> MakeFormats() {
    PictureFormat jpeg;
    jpeg.name = QStringLiteral("jpeg");
    jpeg.label = QStringLiteral("JPEG");
    jpeg.extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    jpeg.takesQuality = true;
    jpeg.recipePlace = "a comment under the key Sylvanor-Recipe";
    // JPEG holds no alpha, so a translucent picture is drawn on white, and the recipe goes in as
    // Qt's image text.
    jpeg.writeImage = [](const QImage& image, const ImageEncoding& e, QByteArray& bytes) {
        return EncodeWithQt(image, e, /*keepsAlpha=*/false, /*textInImage=*/true, bytes);
    };
    // Every JPEG starts with the marker FF D8, followed by the FF of the next marker.
    jpeg.recognises = [](const QByteArray& b) { return b.startsWith("\xFF\xD8\xFF"); };
    jpeg.readRecipe = JpegRecipe;

    PictureFormat tiff;
    tiff.name = QStringLiteral("tiff");
    tiff.label = QStringLiteral("TIFF");
    tiff.extensions = {QStringLiteral("tif"), QStringLiteral("tiff")};
    tiff.keepsTransparency = true;
    tiff.recipePlace = "the image description";
    // Qt's TIFF writer keeps alpha but not the recipe. The description is patched into the
    // finished bytes afterwards, and only when there is a recipe.
    tiff.writeImage = [](const QImage& image, const ImageEncoding& e, QByteArray& bytes) {
        if (QString reason = EncodeWithQt(image, e, true, false, bytes); !reason.isEmpty())
            return reason;
        return e.recipe.isEmpty() ? QString() : SetTiffDescription(bytes, e.recipe.toUtf8());
    };
    tiff.recognises = [](const QByteArray& b) {
        // Either byte order is accepted. The big-endian signature holds a zero byte, so it needs
        // an explicit length of 4.
        return b.startsWith("II*") || b.startsWith(QByteArrayView("MM\0*", 4));
    };
    tiff.readRecipe = TiffRecipe;

    PictureFormat gif;
    gif.name = QStringLiteral("gif");
    gif.label = QStringLiteral("GIF");
    gif.extensions = {QStringLiteral("gif")};
    gif.keepsTransparency = true;
    gif.recipePlace = "a comment extension";
    gif.writeImage = [](const QImage& image, const ImageEncoding& e, QByteArray& bytes) {
        // WriteGif writes to a device, so a buffer over bytes gives it the same byte-array result
        // as the other writers.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return WriteGif(image, buffer, e.recipe.toUtf8());
    };
    gif.recognises = [](const QByteArray& b) {
        return b.startsWith("GIF87a") || b.startsWith("GIF89a");
    };
    gif.readRecipe = GifRecipe;

    PictureFormat png;
    png.name = QStringLiteral("png");
    png.label = QStringLiteral("PNG");
    png.extensions = {QStringLiteral("png")};
    png.keepsTransparency = true;
    png.recipePlace = "a zTXt chunk under the key Sylvanor-Recipe";
    png.writeImage = [](const QImage& image, const ImageEncoding& e, QByteArray& bytes) {
        // Pictures come from the rasteriser; anything else Qt's writer takes as it is.
        const PixelRows rows = RowsOf(image);
        // When RowsOf yields no rows, the image goes through Qt with its alpha kept and the recipe
        // as image text.
        if (rows.IsEmpty()) return EncodeWithQt(image, e, true, true, bytes);
        return EncodePng(rows, kRecipeKey, e.recipe, bytes);
    };
    png.recognises = [](const QByteArray& b) {
        // sizeof counts the signature's closing zero, hence the minus one.
        return b.startsWith(QByteArrayView(kPngSignature, sizeof kPngSignature - 1));
    };
    png.readRecipe = PngRecipe;

    PictureFormat bmp;
    bmp.name = QStringLiteral("bmp");
    bmp.label = QStringLiteral("BMP");
    bmp.extensions = {QStringLiteral("bmp")};
    bmp.recipePlace = "the gap between its headers and its pixels";
    bmp.writeImage = [](const QImage& image, const ImageEncoding& e, QByteArray& bytes) {
        // An opaque picture is written straight from its rows, its recipe in place at once.
        if (const PixelRows rows = RowsOf(image); !rows.IsEmpty() && AllOpaque(rows)) {
            bytes = OpaqueBmp(rows, e.recipe.toUtf8());
            // Empty bytes from OpaqueBmp are reported as a picture too large for a BMP file.
            return bytes.isEmpty() ? QStringLiteral("the picture is too large for a BMP file")
                                   : QString();
        }
        if (QString reason = EncodeWithQt(image, e, false, false, bytes); !reason.isEmpty())
            return reason;
        // Qt's bytes hold no recipe, so the result of WithGapText replaces them.
        if (!e.recipe.isEmpty()) bytes = WithGapText(bytes, e.recipe.toUtf8());
        return QString();
    };
    bmp.recognises = [](const QByteArray& b) { return b.startsWith("BM"); };
    bmp.readRecipe = BmpRecipe;

    PictureFormat svg;
    svg.name = QStringLiteral("svg");
    svg.label = QStringLiteral("SVG");
    svg.extensions = {QStringLiteral("svg")};
    svg.keepsTransparency = true;
    svg.vector = true;
    svg.recipePlace = "a <metadata> element";
    // The picture is replayed onto an SVG canvas, which then writes the whole document at the
    // scale.
    svg.writeOperations = [](const PassPicture& picture, double scale, const std::string& recipe) {
        SvgCanvas canvas;
        Replay(picture, canvas);
        const std::string document = canvas.Document(scale, recipe);
        return QByteArray(document.data(), static_cast<qsizetype>(document.size()));
    };
    svg.recognises = [](const QByteArray& b) {
        // The file may open with an XML declaration or straight with its root, after whitespace,
        // and only the first 256 bytes are looked at. Any XML file passes this check too.
        const QByteArray start = b.left(256).trimmed();
        return start.startsWith("<?xml") || start.startsWith("<svg");
    };
    svg.readRecipe = SvgRecipe;

    PictureFormat pdf;
    pdf.name = QStringLiteral("pdf");
    pdf.label = QStringLiteral("PDF");
    pdf.extensions = {QStringLiteral("pdf")};
    pdf.keepsTransparency = true;
    pdf.vector = true;
    pdf.recipePlace = "the document's XMP metadata";
    // PdfDocument already has the signature writeOperations takes.
    pdf.writeOperations = PdfDocument;
    pdf.recognises = [](const QByteArray& b) { return b.startsWith("%PDF-"); };
    pdf.readRecipe = PdfRecipe;

    return {jpeg, tiff, gif, png, bmp, svg, pdf};
}

}  // namespace

const std::vector<PictureFormat>& PictureFormats() {
    // The table is built once, on first use, and lives for the whole program, so the pointers
    // handed out below stay valid.
    static const std::vector<PictureFormat> formats = MakeFormats();
    return formats;
}

const PictureFormat* FormatNamed(const QString& name) {
    for (const PictureFormat& f : PictureFormats())
        if (f.name == name) return &f;
    return nullptr;
}

const PictureFormat* FormatOfExtension(const QString& extension) {
    for (const PictureFormat& f : PictureFormats())
        if (f.extensions.contains(extension, Qt::CaseInsensitive)) return &f;
    return nullptr;
}

const PictureFormat* FormatOfFile(const QString& path) {
    return FormatOfExtension(QFileInfo(path).suffix());
}

const PictureFormat* FormatOfBytes(const QByteArray& bytes) {
    for (const PictureFormat& f : PictureFormats())
        if (f.recognises(bytes)) return &f;
    return nullptr;
}

QString ExtensionList(const QString& separator) {
    QStringList all;
    // Extensions come in table order: jpg, jpeg, tif, tiff, gif and so on.
    for (const PictureFormat& f : PictureFormats()) all += f.extensions;
    return all.join(separator);
}

QString FileDialogEntry(const PictureFormat& format) {
    QStringList patterns;
    for (const QString& extension : format.extensions) patterns << "*." + extension;
    // JPEG gives "JPEG (*.jpg *.jpeg)".
    return format.label + " (" + patterns.join(u' ') + ")";
}

QString FileDialogFilter(bool (*passes)(const PictureFormat&)) {
    QStringList entries;
    for (const PictureFormat& f : PictureFormats())
        if (!passes || passes(f)) entries << FileDialogEntry(f);
    return entries.join(QStringLiteral(";;"));
}
