// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/recipe_readers.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

#include "export/bmp_gap.h"
#include "export/pdf_metadata.h"
#include "export/picture_recipe.h"
#include "export/png_text.h"
#include "export/tiff_description.h"
#include "tree/recipe_text.h"

namespace {

/// Qt's JPEG reader gives a text with its lines joined by spaces. No key or value of a
/// recipe holds a space, so every space but the one after the heading ends a line again.
QString Unjoined(QString text) {
    if (text.contains(u'\n')) return text;
    const qsizetype first = text.indexOf(u' ');
    for (qsizetype i = text.indexOf(u' ', first + 1); i >= 0; i = text.indexOf(u' ', i + 1))
        text[i] = u'\n';
    return text;
}

/// The text, or nothing and the reason when it is longer than largest.
QString Bounded(const QString& text, qsizetype largest, QString& problem) {
    if (text.size() <= largest) return text;
    problem = TooLongReason(largest);
    return QString();
}

}  // namespace

QString TooLongReason(qsizetype largest) {
    return QStringLiteral("its recipe text is longer than %1 bytes").arg(largest);
}

QString PngRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    return PngText(bytes, kRecipeKey, largest, problem);
}

QString JpegRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return Bounded(Unjoined(reader.text(QLatin1String(kRecipeKey))), largest, problem);
}

QString TiffRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    return Bounded(QString::fromUtf8(TiffDescription(bytes)), largest, problem);
}

QString BmpRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    const QByteArray text = GapText(bytes, largest + 1);
    if (text.size() > largest) {
        problem = TooLongReason(largest);
        return QString();
    }
    return QString::fromUtf8(text);
}

QString SvgRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"metadata") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (text.contains(QLatin1String(kRecipeHeading))) {
                if (xml.hasError() && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    problem = QStringLiteral("the file is cut short inside its recipe");
                return problem.isEmpty() ? Bounded(text, largest, problem) : QString();
            }
        }
    }
    return QString();
}

QString PdfRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
    return XmpText(bytes, largest, problem);
}

QString GifRecipe(const QByteArray& bytes, qsizetype largest, QString& problem) {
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
    if (!gif) return QString();
    QString found;
    // Walk the records without decoding the pictures: only the extensions matter here. The
    // recipe comes before the pictures in every GIF written here; a walk that has gone further
    // than a recipe could be long without finding one stops, since giflib keeps a note of every
    // picture it passes.
    GifRecordType record;
    while (found.isEmpty() && problem.isEmpty() && source.at <= largest &&
           DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) break;
            int code;
            GifByteType* block;
            if (DGifGetCode(gif, &code, &block) != GIF_OK) break;
            while (block && DGifGetCodeNext(gif, &block) == GIF_OK) {
            }
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            QByteArray text;
            bool whole = true;
            while (block) {
                if (code == COMMENT_EXT_FUNC_CODE) {
                    text.append(reinterpret_cast<const char*>(block + 1), block[0]);
                    if (text.size() > largest && text.startsWith(kRecipeHeading)) {
                        problem = TooLongReason(largest);
                        break;
                    }
                }
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
                    block = nullptr;
                    whole = false;
                }
            }
            if (!problem.isEmpty() || !text.contains(kRecipeHeading)) continue;
            if (whole)
                found = QString::fromUtf8(text);
            else if (text.startsWith(kRecipeHeading))
                problem = QStringLiteral("the file is cut short inside its recipe");
        }
    }
    DGifCloseFile(gif, &error);
    return found;
}
