// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_recipe.h"

#include <fcntl.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstdio>

#include "export/native_name.h"
#include "export/picture_formats.h"
#include "tree/recipe_text.h"

namespace {

/// Pictures larger than this are no tree picture; reading them whole would only cost memory.
constexpr qint64 kLargestPictureFile = 1LL << 30;

/// A recipe is some six hundred bytes; a text a thousand times longer is none, and reading or
/// inflating it without a bound could take all the memory there is.
constexpr qsizetype kLargestRecipeText = 1 << 20;

FileFailure Failure(const QString& name, FileFailureKind kind, const QString& detail = {}) {
    FileFailure failure;
    failure.kind = kind;
    failure.file = name;
    failure.detail = detail;
    return failure;
}

}  // namespace

std::optional<FileFailure> RecipeInPicture(const QString& path, PassRecipe& recipe) {
    QFile file;
    auto cannotRead = [&](int systemError) {
        FileFailure failure = Failure(path, FileFailureKind::CannotRead);
        failure.systemError = systemError;
        failure.systemWords = file.errorString();
        return failure;
    };
    // The system's error number is taken at once, before anything else may set it.
    errno = 0;
    const bool standardInput = path == QLatin1String("-");
    if (standardInput) {
        if (!file.open(stdin, QIODevice::ReadOnly)) return cannotRead(errno);
    } else if (HoldsRawBytes(path)) {
        // A name that is not UTF-8 is opened on its own bytes (native_name.h).
        const int fd = ::open(BytesOfName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return cannotRead(errno);
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return cannotRead(errno);
    } else {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) return cannotRead(errno);
    }
    // Held to the cap while reading, whatever size the file claims: a device or a pipe has none.
    QByteArray bytes;
    errno = 0;
    while (bytes.size() <= kLargestPictureFile) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty()) break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError) return cannotRead(errno);
    if (bytes.size() > kLargestPictureFile) return Failure(path, FileFailureKind::TooLarge);
    return RecipeInPictureBytes(bytes, standardInput ? QStringLiteral("standard input") : path,
                                recipe);
}

std::optional<FileFailure> RecipeInPictureBytes(const QByteArray& bytes, const QString& name,
                                                PassRecipe& recipe) {
    // The file's own signature first; a file without one (an SVG without its XML heading) by
    // the extension of its name.
    const PictureFormat* format = FormatOfBytes(bytes);
    const bool byName = !format;
    if (byName) format = FormatOfFile(name);
    QString problem;
    QString text = format ? format->readRecipe(bytes, kLargestRecipeText, problem) : QString();
    if (!problem.isEmpty()) return Failure(name, FileFailureKind::RecipeUnreadable, problem);
    if (!text.startsWith(QLatin1String(kRecipeHeading))) text.clear();
    if (text.isEmpty()) {
        // Nothing found in bytes that carry no signature: say whether they are a picture at all.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool picture = !byName || !QImageReader(&buffer).format().isEmpty();
        return Failure(name, picture ? FileFailureKind::NoRecipe : FileFailureKind::NotAPicture);
    }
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
