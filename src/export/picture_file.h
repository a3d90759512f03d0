// SPDX-License-Identifier: GPL-3.0-or-later
// A pass's picture as the bytes of a file in any format of export/picture_formats.h: the
// operations themselves or a raster image, at a scale, on a chosen background, with the tree's
// recipe inside. The window's "save this tree" and sylvanor-render both write through here.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "export/file_failure.h"
#include "render/pass_picture.h"
#include "tree/pass_recipe.h"

struct PictureOptions {
    QString format;  ///< a format's name (export/picture_formats.h)
    /// The tree drawn this many times larger: strokes, leaves and places, not resampled. A
    /// vector format keeps its coordinates and is shown larger.
    double scale = 1;
    /// Replaces the white the tree is drawn on; 0 leaves it transparent (where the format can
    /// hold transparency).
    std::optional<uint32_t> background;
    int quality = -1;          ///< JPEG only: 0 to 100; -1 the encoder's default
    bool moving = false;       ///< a frame of the tree in the wind: see RasterOptions::moving
};

/// Encodes the picture into bytes, keeping the recipe's text inside when a recipe is given.
/// Returns the empty text on success, otherwise the reason in words (without a file name): a
/// picture too large for the memory at hand is such a reason, never a crash.
QString EncodePicture(const PassPicture& picture, const PassRecipe* recipe,
                      const PictureOptions& options, QByteArray& bytes);

/// The same, with the failure as a kind and its details (no file); nullopt on success.
std::optional<FileFailure> PictureBytes(const PassPicture& picture, const PassRecipe* recipe,
                                        const PictureOptions& options, QByteArray& bytes);
