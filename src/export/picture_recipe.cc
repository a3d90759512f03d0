// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_recipe.h"

#include <fcntl.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "export/native_name.h"
#include "export/picture_formats.h"
#include "tree/recipe_text.h"

namespace {

/// Pictures larger than this are no tree picture; reading them whole would only cost memory.
constexpr qint64 kLargestPictureFile = 1LL << 30;

/// A recipe is some six hundred bytes; a text a thousand times longer is none, and reading or
/// inflating it without a bound could take all the memory there is.
constexpr qsizetype kLargestRecipeText = 1 << 20;

/// Why no recipe came from the file called name.
QString Failure(const QString& name, const QString& reason) {
    return QStringLiteral("Cannot read a recipe from \"%1\": %2").arg(name, reason);
}

}  // namespace

QString ReadPictureRecipe(const QString& path, PassRecipe& recipe) {
    auto failure = [&](const QString& reason) { return Failure(path, reason); };
    QFile file;
    const bool standardInput = path == QLatin1String("-");
    bool opened = false;
    if (standardInput) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else if (HoldsRawBytes(path)) {
        // A name that is not UTF-8 is opened on its own bytes (native_name.h).
        const int fd = ::open(BytesOfName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return failure(QString::fromLocal8Bit(std::strerror(errno)));
        opened = file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) return failure(file.errorString());
    // Held to the cap while reading, whatever size the file claims: a device or a pipe has none.
    QByteArray bytes;
    while (bytes.size() <= kLargestPictureFile) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty()) break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError) return failure(file.errorString());
    if (bytes.size() > kLargestPictureFile) return failure(QStringLiteral("the file is too large"));
    return ReadPictureRecipeBytes(bytes, standardInput ? QStringLiteral("standard input") : path,
                                  recipe);
}

QString ReadPictureRecipeBytes(const QByteArray& bytes, const QString& name, PassRecipe& recipe) {
    auto failure = [&](const QString& reason) { return Failure(name, reason); };
    // The file's own signature first; a file without one (an SVG without its XML heading) by
    // the extension of its name.
    const PictureFormat* format = FormatOfBytes(bytes);
    const bool byName = !format;
    if (byName) format = FormatOfFile(name);
    QString problem;
    QString text = format ? format->readRecipe(bytes, kLargestRecipeText, problem) : QString();
    if (!problem.isEmpty()) return failure(problem);
    if (!text.startsWith(QLatin1String(kRecipeHeading))) text.clear();
    if (text.isEmpty()) {
        // Nothing found in bytes that carry no signature: say whether they are a picture at all.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool picture = !byName || !QImageReader(&buffer).format().isEmpty();
        return failure(picture ? QStringLiteral("the picture holds no recipe")
                               : QStringLiteral("it is not a picture of a known kind"));
    }
    PassRecipe read;
    const std::string parsed = ParseRecipe(text.toStdString(), read);
    if (!parsed.empty()) return failure(QString::fromStdString(parsed));
    recipe = read;
    return QString();
}
