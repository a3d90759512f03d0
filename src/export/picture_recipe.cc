// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_recipe.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "export/bmp_gap.h"
#include "export/png_text.h"
#include "export/tiff_description.h"
#include "tree/recipe_text.h"

namespace {

/// Pictures larger than this are no tree picture; reading them whole would only cost memory.
constexpr qint64 kLargestPictureFile = 1LL << 30;

/// A recipe is some six hundred bytes; a compressed text a thousand times longer is none, and
/// inflating it without a bound could take all the memory there is.
constexpr qsizetype kLargestRecipeText = 1 << 20;

/// The text of the first <metadata> element that holds a recipe.
QString SvgRecipe(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"metadata") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (text.contains(QLatin1String(kRecipeHeading))) return text;
        }
    }
    return QString();
}

/// The first comment extension of a GIF that holds a recipe; giflib reads the file.
QString GifRecipe(const QByteArray& bytes) {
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
    // Walk the records without decoding the pictures: only the extensions matter here.
    GifRecordType record;
    while (found.isEmpty() && DGifGetRecordType(gif, &record) == GIF_OK &&
           record != TERMINATE_RECORD_TYPE) {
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
            while (block) {
                if (code == COMMENT_EXT_FUNC_CODE)
                    text.append(reinterpret_cast<const char*>(block + 1), block[0]);
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
                    block = nullptr;
                    text.clear();
                }
            }
            if (text.contains(kRecipeHeading)) found = QString::fromUtf8(text);
        }
    }
    DGifCloseFile(gif, &error);
    return found;
}

/// Qt's JPEG reader gives a text with its lines joined by spaces. No key or value of a
/// recipe holds a space, so every space but the one after the heading ends a line again.
QString Unjoined(QString text) {
    if (text.contains(u'\n')) return text;
    const qsizetype first = text.indexOf(u' ');
    for (qsizetype i = text.indexOf(u' ', first + 1); i >= 0; i = text.indexOf(u' ', i + 1))
        text[i] = u'\n';
    return text;
}

FileFailure Failure(const QString& name, FileFailureKind kind, const QString& detail = {}) {
    FileFailure failure;
    failure.kind = kind;
    failure.file = name;
    failure.detail = detail;
    return failure;
}

}  // namespace

std::optional<FileFailure> RecipeInPicture(const QString& path, PassRecipe& recipe) {
    QFile file(path);
    auto cannotRead = [&](int systemError) {
        FileFailure failure = Failure(path, FileFailureKind::CannotRead);
        failure.systemError = systemError;
        failure.systemWords = file.errorString();
        return failure;
    };
    // The system's error number is taken at once, before anything else may set it.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) return cannotRead(errno);
    if (file.size() > kLargestPictureFile) return Failure(path, FileFailureKind::TooLarge);
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return cannotRead(errno);
    return RecipeInPictureBytes(bytes, path, recipe);
}

std::optional<FileFailure> RecipeInPictureBytes(const QByteArray& bytes, const QString& name,
                                                PassRecipe& recipe) {
    QString text;
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (bytes.startsWith(QByteArrayView(kPngSignature, sizeof kPngSignature - 1))) {
        QString problem;
        text = PngText(bytes, kRecipeKey, kLargestRecipeText, problem);
        if (!problem.isEmpty()) return Failure(name, FileFailureKind::RecipeUnreadable, problem);
    } else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
        text = GifRecipe(bytes);
    } else if (bytes.startsWith("BM")) {
        text = QString::fromUtf8(GapText(bytes));
    } else if (bytes.startsWith("II*") || bytes.startsWith(QByteArrayView("MM\0*", 4))) {
        text = QString::fromUtf8(TiffDescription(bytes));
    } else if (suffix == QLatin1String("svg") || bytes.trimmed().startsWith("<?xml") ||
               bytes.trimmed().startsWith("<svg")) {
        text = SvgRecipe(bytes);
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.format().isEmpty()) return Failure(name, FileFailureKind::NotAPicture);
        text = Unjoined(reader.text(QLatin1String(kRecipeKey)));
    }
    if (!text.startsWith(QLatin1String(kRecipeHeading))) text.clear();
    if (text.isEmpty()) return Failure(name, FileFailureKind::NoRecipe);
    PassRecipe read;
    if (std::optional<RecipeProblem> problem = ReadRecipe(text.toStdString(), read)) {
        FileFailure failure = Failure(name, FileFailureKind::DamagedRecipe);
        failure.recipe = std::move(*problem);
        return failure;
    }
    recipe = read;
    return std::nullopt;
}

QString ReadPictureRecipe(const QString& path, PassRecipe& recipe) {
    const std::optional<FileFailure> failure = RecipeInPicture(path, recipe);
    return failure ? FileFailureInEnglish(*failure) : QString();
}

QString ReadPictureRecipeBytes(const QByteArray& bytes, const QString& name, PassRecipe& recipe) {
    const std::optional<FileFailure> failure = RecipeInPictureBytes(bytes, name, recipe);
    return failure ? FileFailureInEnglish(*failure) : QString();
}
