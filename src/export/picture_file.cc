// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_file.h"

#include <new>

#include "export/image_file_writer.h"
#include "export/picture_formats.h"
#include "render/rasterise.h"
#include "tree/recipe_text.h"

QString EncodePicture(const PassPicture& picture, const PassRecipe* recipe,
                      const PictureOptions& options, QByteArray& bytes) {
    const std::string recipeText = recipe ? RecipeText(*recipe) : std::string();
    const PictureFormat* format = FormatNamed(options.format);
    if (!format) return QStringLiteral("\"%1\" is no format").arg(options.format);
    if (format->writeOperations) {
        // A transparent background leaves the picture uncleared: no background at all.
        PassPicture shown = picture;
        if (options.background) {
            shown.cleared = *options.background != 0;
            shown.background = *options.background;
        }
        bytes = format->writeOperations(shown, options.scale, recipeText);
        return QString();
    }
    RasterOptions raster;
    raster.scale = options.scale;
    raster.background = options.background;
    QImage image;
    try {
        image = Rasterise(picture, raster);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        const QSize size = RasterSize(picture, options.scale);
        return QStringLiteral("not enough memory for a %1 x %2 picture")
            .arg(size.width())
            .arg(size.height());
    }
    ImageEncoding encoding;
    encoding.format = options.format;
    encoding.quality = options.quality;
    encoding.recipe = QString::fromStdString(recipeText);
    return EncodeImage(image, encoding, bytes);
}
