// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_recipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <variant>

#include "export/native_name.h"
#include "export/picture_formats.h"
#include "export/picture_source.h"
#include "tree/recipe_text.h"

namespace {

/// Pictures larger than this are no tree picture: a file is refused by its size, a stream
/// is read no further.
constexpr qint64 kLargestPictureFile = 1LL << 30;

/// A recipe is some six hundred bytes; a text a thousand times longer is none, and reading or
/// inflating it without a bound could take all the memory there is.
constexpr qsizetype kLargestRecipeText = 1 << 20;

/// How much of a file's start tells its format.
constexpr qsizetype kHead = 4096;

FileFailure Failure(const QString& name, FileFailureKind kind, const QString& detail = {}) {
    FileFailure failure;
    failure.kind = kind;
    failure.file = name;
    failure.detail = detail;
    return failure;
}

FileFailure CannotRead(const QString& name, int systemError) {
    FileFailure failure = Failure(name, FileFailureKind::CannotRead);
    failure.systemError = systemError;
    return failure;
}

/// Whether the file is this process's standard input under another name (/dev/stdin).
bool IsStandardInput(const struct stat& file) {
    struct stat in;
    return ::fstat(STDIN_FILENO, &in) == 0 && in.st_dev == file.st_dev && in.st_ino == file.st_ino;
}

/// The recipe in a picture read from its start.
std::optional<FileFailure> RecipeInSource(PictureSource& source, const QString& name,
                                          PassRecipe& recipe) {
    // The file's own signature first; a file without one (an SVG without its XML heading) by
    // the extension of its name.
    const QByteArray head = source.Peek(kHead).toByteArray();
    const PictureFormat* format = FormatOfBytes(head);
    const bool byName = !format;
    if (byName) format = FormatOfFile(name);
    QString problem;
    QString text = format ? format->readRecipe(source, kLargestRecipeText, problem) : QString();
    if (source.error() != 0) return CannotRead(name, source.error());
    if (!problem.isEmpty()) return Failure(name, FileFailureKind::RecipeUnreadable, problem);
    if (!text.startsWith(QLatin1String(kRecipeHeading))) text.clear();
    if (text.isEmpty()) {
        if (source.tooLarge()) return Failure(name, FileFailureKind::TooLarge);
        // Nothing found in bytes that carry no signature: say whether they are a picture at all.
        QBuffer buffer;
        buffer.setData(head);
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

/// Opens the file to read, after a look at what it is: a device or a socket is refused before
/// it is opened (opening one may wait or act), a FIFO is opened and waits for its writer as cat
/// does, standard input is taken whatever it is. Gives the descriptor, or a failure.
std::variant<int, FileFailure> OpenToRead(const QString& path) {
    const QByteArray bytes = BytesOfName(path);
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0) return CannotRead(path, errno);
    if (!IsStandardInput(st)) {
        if (S_ISDIR(st.st_mode)) return CannotRead(path, EISDIR);
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
            return Failure(path, FileFailureKind::NotAFile);
        if (S_ISREG(st.st_mode) && st.st_size > kLargestPictureFile)
            return Failure(path, FileFailureKind::TooLarge);
    }
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return CannotRead(path, errno);
    return fd;
}

}  // namespace

std::optional<FileFailure> RecipeInPicture(const QString& path, PassRecipe& recipe) {
    const bool standardInput = path == QLatin1String("-");
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    int fd = STDIN_FILENO;
    if (!standardInput) {
        std::variant<int, FileFailure> opened = OpenToRead(path);
        if (FileFailure* failure = std::get_if<FileFailure>(&opened)) return *failure;
        fd = std::get<int>(opened);
    }
    struct stat st;
    std::optional<FileFailure> result;
    if (::fstat(fd, &st) != 0) {
        result = CannotRead(name, errno);
    } else if (S_ISREG(st.st_mode) && st.st_size > kLargestPictureFile) {
        result = Failure(name, FileFailureKind::TooLarge);
    } else if (S_ISDIR(st.st_mode)) {
        result = CannotRead(name, EISDIR);
    } else {
        // A regular file is read where its readers look; anything else as the stream it is.
        PictureSource source(fd, S_ISREG(st.st_mode) ? st.st_size : -1, kLargestPictureFile);
        result = RecipeInSource(source, name, recipe);
    }
    if (!standardInput) ::close(fd);
    return result;
}

std::optional<FileFailure> RecipeInPictureBytes(const QByteArray& bytes, const QString& name,
                                                PassRecipe& recipe) {
    if (bytes.size() > kLargestPictureFile) return Failure(name, FileFailureKind::TooLarge);
    PictureSource source(bytes);
    return RecipeInSource(source, name, recipe);
}

QString ReadPictureRecipe(const QString& path, PassRecipe& recipe) {
    const std::optional<FileFailure> failure = RecipeInPicture(path, recipe);
    return failure ? FileFailureInEnglish(*failure) : QString();
}

QString ReadPictureRecipeBytes(const QByteArray& bytes, const QString& name, PassRecipe& recipe) {
    const std::optional<FileFailure> failure = RecipeInPictureBytes(bytes, name, recipe);
    return failure ? FileFailureInEnglish(*failure) : QString();
}
