// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/file_failure.h"

#include "export/picture_formats.h"

// A nonzero error number wins over any words given. qt_error_string turns it into the system's
// text.
QString SystemWords(int systemError, const QString& words) {
    if (systemError != 0) return qt_error_string(systemError);
    return words.isEmpty() ? QStringLiteral("the reason is not known") : words;
}

// Kinds that carry detail return it as written, since it is already English. The two extension
// kinds append the supported extensions so the reader sees the choices.
QString FileFailureReasonInEnglish(const FileFailure& f) {
    switch (f.kind) {
        case FileFailureKind::CannotWrite:
        case FileFailureKind::CannotRead:
            return SystemWords(f.systemError, f.systemWords);
        case FileFailureKind::NoExtension:
            return QStringLiteral("the name has no extension to choose a format by (%1)")
                .arg(ExtensionList());
        case FileFailureKind::UnknownExtension:
            return QStringLiteral("the extension \".%1\" names no supported format (%2)")
                .arg(f.detail, ExtensionList());
        case FileFailureKind::EmptyPicture:
            return QStringLiteral("the picture is empty");
        case FileFailureKind::NoEncoder:
            return QStringLiteral(
                       "no %1 encoder is installed (the Qt image format plugins are missing)")
                .arg(f.detail.toUpper());
        case FileFailureKind::NoMemory:
            return QStringLiteral("not enough memory for a %1 x %2 picture")
                .arg(f.width)
                .arg(f.height);
        case FileFailureKind::EncoderFailed:
        // An empty detail gives an empty reason here, not the "not known" fallback.
        case FileFailureKind::RecipeUnreadable:
            return f.detail;
        case FileFailureKind::TooLarge:
            return QStringLiteral("the file is too large");
        case FileFailureKind::NotAFile:
            return QStringLiteral("it is neither a file nor a pipe");
        case FileFailureKind::NotAPicture:
            return QStringLiteral("it is not a picture of a known kind");
        case FileFailureKind::NoRecipe:
            return QStringLiteral("the picture holds no recipe");
        case FileFailureKind::DamagedRecipe:
            return QString::fromStdString(RecipeProblemInEnglish(f.recipe));
    }
    // This is reached only for a value outside the listed kinds, and it yields an empty reason.
    return QString();
}

// The file's wording depends on the direction of the failure. Kinds met while reading a picture
// get "Cannot read a recipe from"; the rest get "Cannot save".
QString FileFailureInEnglish(const FileFailure& f) {
    const QString reason = FileFailureReasonInEnglish(f);
    // Without a file, when encoding in memory, only the reason is returned, such as "the picture
    // is empty".
    if (f.file.isEmpty()) return reason;
    switch (f.kind) {
        case FileFailureKind::CannotRead:
        case FileFailureKind::TooLarge:
        case FileFailureKind::NotAFile:
        case FileFailureKind::NotAPicture:
        case FileFailureKind::NoRecipe:
        case FileFailureKind::RecipeUnreadable:
        case FileFailureKind::DamagedRecipe:
            return QStringLiteral("Cannot read a recipe from \"%1\": %2").arg(f.file, reason);
        // CannotWrite, the extension kinds, EmptyPicture, NoEncoder, NoMemory and EncoderFailed
        // end up here. Any kind added to the enum also lands here unless it is listed above.
        default:
            return QStringLiteral("Cannot save \"%1\": %2").arg(f.file, reason);
    }
}
