// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe inside a picture file: where each format keeps it, and reading it back. Written
// by the image writer and the SVG writer, read by the window and by sylvanor-render alike.
//
//   PNG   a text chunk under the key "Sylvanor-Recipe"
//   JPEG  a comment "Sylvanor-Recipe: ..."
//   TIFF  the image description
//   GIF   a comment extension
//   SVG   a <metadata> element
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "export/file_failure.h"
#include "tree/pass_recipe.h"

/// The key of the PNG text chunk and the JPEG comment.
inline constexpr char kRecipeKey[] = "Sylvanor-Recipe";

/// Reads the recipe kept in the picture file at path. Returns the empty text on success;
/// otherwise, and then nothing is changed, what was wrong in words naming the file: it cannot
/// be read, is no picture of a known kind, holds no recipe, or holds one that is damaged, of an
/// unknown version or out of range.
QString ReadPictureRecipe(const QString& path, PassRecipe& recipe);

/// Reads the recipe kept in a picture file's bytes, as ReadPictureRecipe does once it has read
/// the file; name stands for the file in the messages, and its extension ".svg" marks an SVG
/// picture that lacks its XML heading.
QString ReadPictureRecipeBytes(const QByteArray& bytes, const QString& name, PassRecipe& recipe);

/// ReadPictureRecipe and ReadPictureRecipeBytes with the failure as a kind and its details;
/// nullopt on success.
std::optional<FileFailure> RecipeInPicture(const QString& path, PassRecipe& recipe);
std::optional<FileFailure> RecipeInPictureBytes(const QByteArray& bytes, const QString& name,
                                                PassRecipe& recipe);
