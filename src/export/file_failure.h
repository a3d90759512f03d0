// SPDX-License-Identifier: GPL-3.0-or-later
// What went wrong with a picture file, as a kind and the details a message needs: the file, the
// system's error number, the extension or format, the recipe's problem. The window words it in
// its own language from these; FileFailureInEnglish is the renderer's wording.
#pragma once

#include <QString>

#include "tree/recipe_problem.h"

enum class FileFailureKind {
    CannotWrite,       ///< the system refused to write the file: systemError
    CannotRead,        ///< the system refused to read it: systemError
    NoExtension,       ///< the name has no extension to choose a format by
    UnknownExtension,  ///< detail: the extension, which names no supported format
    EmptyPicture,      ///< there is no picture to write
    NoEncoder,         ///< detail: the format, whose Qt plugin is not installed
    NoMemory,          ///< width x height: the picture does not fit in the memory at hand
    EncoderFailed,     ///< detail: the encoder's own words (English)
    TooLarge,          ///< a file far larger than any tree picture
    NotAFile,          ///< to be read, but neither a file nor a pipe: a device or a socket
    NotAPicture,       ///< the file is no picture of a kind this program knows
    NoRecipe,          ///< the picture holds no recipe
    RecipeUnreadable,  ///< detail: what is wrong with the text that holds the recipe (English)
    DamagedRecipe,     ///< recipe: what is wrong with the recipe itself
};

struct FileFailure {
    FileFailureKind kind = FileFailureKind::CannotWrite;
    QString file;         ///< the file; empty where the caller knows it (encoding in memory)
    QString detail;       ///< as the kind says, or empty
    int systemError = 0;  ///< errno for CannotWrite and CannotRead; 0 when not known
    /// The system's words for the failure when no error number could be had (or in addition:
    /// Qt's wording of it); used only when systemError is 0.
    QString systemWords;
    int width = 0;  ///< NoMemory: the picture's size in pixels
    int height = 0;
    RecipeProblem recipe;  ///< DamagedRecipe: what is wrong
};

/// The failure in the words of the command-line renderer: "Cannot save "t.png": No space left
/// on device", "Cannot read a recipe from "a.png": the picture holds no recipe". Without a file
/// only the reason: "not enough memory for a 9000 x 9000 picture".
QString FileFailureInEnglish(const FileFailure& failure);

/// The reason alone, without the file: "No space left on device".
QString FileFailureReasonInEnglish(const FileFailure& failure);

/// The system's words for an error number, in the words of the C library's locale; the
/// failure's own words when the number is 0; "the reason is not known" when both are missing.
QString SystemWords(int systemError, const QString& words);
