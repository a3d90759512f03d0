// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe inside a picture file, read back. Where each format keeps it, and its reader, is
// the format's row in export/picture_formats.h; the window and sylvanor-render read alike.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "export/file_failure.h"
#include "tree/pass_recipe.h"

/// The key of the PNG text chunk and the JPEG comment.
inline constexpr char kRecipeKey[] = "Sylvanor-Recipe";

/// Reads the recipe kept in the picture file at path ("-": standard input). Only the recipe is
/// read, not one pixel: the file from its start up to the recipe, what lies before it stepped
/// over without being kept, so the memory it takes is the recipe's and the time what lies before
/// it. A file larger than any picture can be is refused by its size, a pipe read no further; a
/// device or a socket is refused unopened, and a FIFO waits for its writer. Returns the empty
/// text on success; otherwise, and then nothing is changed, what was wrong in words naming the
/// file: it cannot be read, is no file, no picture of a known kind, holds no recipe, holds one
/// that is cut short, too long, damaged, of an unknown version or out of range.
QString ReadPictureRecipe(const QString& path, PassRecipe& recipe);

/// Reads the recipe kept in a picture file's bytes, as ReadPictureRecipe does once it has read
/// the file; name stands for the file in the messages, and its extension tells the format of
/// a picture whose bytes do not (an SVG without its XML heading).
QString ReadPictureRecipeBytes(const QByteArray& bytes, const QString& name, PassRecipe& recipe);

/// ReadPictureRecipe and ReadPictureRecipeBytes with the failure as a kind and its details;
/// nullopt on success.
std::optional<FileFailure> RecipeInPicture(const QString& path, PassRecipe& recipe);
std::optional<FileFailure> RecipeInPictureBytes(const QByteArray& bytes, const QString& name,
                                                PassRecipe& recipe);
