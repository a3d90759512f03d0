// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_file.h"

#include <new>

#include "export/image_file_writer.h"
#include "export/picture_formats.h"
#include "render/qt/image_raster.h"
#include "tree/recipe_text.h"

std::optional<FileFailure> PictureBytes(const PassPicture& picture, const PassRecipe* recipe,
                                        const PictureOptions& options, QByteArray& bytes) {
    const std::string recipeText = recipe ? RecipeText(*recipe) : std::string();
    const PictureFormat* format = FormatNamed(options.format);
    // A format name not in the table is reported as an unknown extension, with the name as its
    // detail.
    if (!format) {
        FileFailure failure;
        failure.kind = FileFailureKind::UnknownExtension;
        failure.detail = options.format;
        return failure;
    }
    // Vector formats are given the operations and never a raster. Their writer has no failure to
    // report, so this path always succeeds.
    if (format->writeOperations) {
        // A transparent background leaves the picture uncleared: no background at all.
        PassPicture shown = picture;
        // With no background chosen, the picture keeps its own clear state and colour.
        if (options.background) {
            shown.cleared = *options.background != 0;
            shown.background = *options.background;
        }
        bytes = format->writeOperations(shown, options.scale, recipeText);
        return std::nullopt;
    }
    RasterOptions raster;
    raster.scale = options.scale;
    raster.background = options.background;
    raster.moving = options.moving;
    QImage image;
    // A large scale can make Rasterise throw bad_alloc. That case and a null image are both
    // reported below as the same shortage of memory.
    try {
        image = Rasterise(picture, raster);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        // The failure names the size the raster would have had, not the size of the empty image.
        const QSize size = RasterSize(picture, options.scale);
        FileFailure failure;
        failure.kind = FileFailureKind::NoMemory;
        failure.width = size.width();
        failure.height = size.height();
        return failure;
    }
    ImageEncoding encoding;
    encoding.format = options.format;
    encoding.quality = options.quality;
    encoding.recipe = QString::fromStdString(recipeText);
    // The raster then goes through the same encoders as any other image, with the recipe as its
    // text.
    return ImageBytes(image, encoding, bytes);
}

QString EncodePicture(const PassPicture& picture, const PassRecipe* recipe,
                      const PictureOptions& options, QByteArray& bytes) {
    const std::optional<FileFailure> failure = PictureBytes(picture, recipe, options, bytes);
    return failure ? FileFailureReasonInEnglish(*failure) : QString();
}
