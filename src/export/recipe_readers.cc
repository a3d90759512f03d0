// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/recipe_readers.h"

#include "export/bmp_gap.h"
#include "export/pdf_metadata.h"
#include "export/picture_recipe.h"
#include "export/png_text.h"
#include "export/svg_metadata.h"
#include "export/tiff_description.h"
#include "tree/recipe_text.h"

namespace {

/// The text, or nothing and the reason when it is longer than largest.
QString Bounded(const QByteArray& text, qsizetype largest, QString& problem) {
    if (text.size() <= largest) return QString::fromUtf8(text);
    problem = TooLongReason(largest);
    return QString();
}

/// Steps over a GIF's data sub-blocks (each a length byte and that many bytes, ended by an
/// empty one); false when the file ends first.
bool SkipSubBlocks(PictureSource& gif) {
    for (;;) {
        const int size = gif.Get();
        if (size < 0) return false;
        if (size == 0) return true;
        gif.Skip(size);
    }
}

/// A GIF comment extension's text, when it begins with the recipe's heading: its sub-blocks
/// are kept only as long as they can be the recipe. Sets `ended` when the file ends inside it.
QByteArray GifComment(PictureSource& gif, qsizetype largest, QString& problem) {
    const QByteArray heading(kRecipeHeading);
    QByteArray text;
    bool keeping = true;
    for (;;) {
        const int size = gif.Get();
        const QByteArray block = size > 0 ? gif.Read(size) : QByteArray();
        if (size < 0 || block.size() < size) {
            if (keeping && text.size() + block.size() >= heading.size() &&
                (text + block).startsWith(heading))
                problem = CutShortReason();
            return QByteArray();
        }
        if (size == 0) return keeping && text.startsWith(heading) ? text : QByteArray();
        if (!keeping) continue;
        text += block;
        keeping =
            text.size() < heading.size() ? heading.startsWith(text) : text.startsWith(heading);
        if (keeping && text.size() > largest) {
            problem = TooLongReason(largest);
            return QByteArray();
        }
        if (!keeping) text.clear();
    }
}

}  // namespace

QString TooLongReason(qsizetype largest) {
    return QStringLiteral("its recipe text is longer than %1 bytes").arg(largest);
}

QString CutShortReason() { return QStringLiteral("the file is cut short inside its recipe"); }

QString PngRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    return PngText(file, kRecipeKey, largest, problem);
}

QString JpegRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    // Qt writes each text as a comment segment "KEY: VALUE", before the picture's first scan,
    // which is where its reader stops looking too.
    const QByteArray ours = QByteArray(kRecipeKey) + ": ";
    if (file.Read(2) != "\xFF\xD8") return QString();
    QString found;
    for (;;) {
        if (file.Get() != 0xFF) break;
        int code = file.Get();
        while (code == 0xFF) code = file.Get();                        // fill bytes
        if (code < 0 || code == 0xD9 || code == 0xDA) break;           // the end, or the first scan
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // markers without data
        const int high = file.Get(), low = file.Get();
        if (low < 0) break;
        const int length = (high << 8 | low) - 2;
        if (length < 0) break;
        if (code != 0xFE || !file.Peek(ours.size()).startsWith(ours)) {
            file.Skip(length);
            continue;
        }
        // A segment holds at most 65533 bytes, far fewer than the largest recipe.
        const QByteArray comment = file.Read(length);
        if (comment.size() < length) {
            problem = CutShortReason();
            return QString();
        }
        found = Bounded(comment.mid(ours.size()), largest, problem);
    }
    return found;
}

QString TiffRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    return QString::fromUtf8(TiffDescription(file, largest, problem));
}

QString BmpRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    return QString::fromUtf8(GapText(file, largest, problem));
}

QString SvgRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    return SvgMetadataText(file, kRecipeHeading, largest, problem);
}

QString PdfRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    return XmpText(file, largest, problem);
}

QString GifRecipe(PictureSource& file, qsizetype largest, QString& problem) {
    // The header, the screen's description and its colour table, then blocks: extensions and
    // pictures, each a few bytes and data sub-blocks, up to the trailer. The recipe comes before
    // the pictures in every GIF written here, but a comment may stand anywhere: every block is
    // looked at, and only a comment that begins as a recipe is kept.
    const QByteArray screen = file.Read(13);
    if (screen.size() < 13 || !(screen.startsWith("GIF87a") || screen.startsWith("GIF89a")))
        return QString();
    const int packed = static_cast<unsigned char>(screen[10]);
    if (packed & 0x80) file.Skip(3 << ((packed & 7) + 1));
    for (;;) {
        const int introducer = file.Get();
        if (introducer == 0x21) {
            const int label = file.Get();
            if (label != 0xFE) {
                if (!SkipSubBlocks(file)) break;
                continue;
            }
            const QByteArray text = GifComment(file, largest, problem);
            if (!text.isEmpty()) return QString::fromUtf8(text);
            if (!problem.isEmpty()) break;
        } else if (introducer == 0x2C) {
            const QByteArray picture = file.Read(9);  // its place, its size and its flags
            if (picture.size() < 9) break;
            const int flags = static_cast<unsigned char>(picture[8]);
            if (flags & 0x80) file.Skip(3 << ((flags & 7) + 1));  // a colour table of its own
            if (file.Get() < 0 || !SkipSubBlocks(file)) break;    // the code size, the data
        } else {
            break;  // the trailer, the end, or something that is no GIF block
        }
    }
    return QString();
}
