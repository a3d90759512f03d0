// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe reader on any bytes, as a picture file may hold them: PNG, JPEG, TIFF, GIF, BMP,
// SVG and PDF each take their own road to the recipe. A picture that is refused changes nothing
// and the reason names the file; a recipe that is read is whole.
#include "export/picture_recipe.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "tree/recipe_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const std::string untouched = RecipeText(PassRecipe{});
    PassRecipe recipe;
    const QString problem = ReadPictureRecipeBytes(bytes, QStringLiteral("fuzzed"), recipe);
    if (!problem.isEmpty()) {
        if (!problem.contains(QLatin1String("\"fuzzed\"")) || RecipeText(recipe) != untouched)
            __builtin_trap();
        return 0;
    }
    PassRecipe again;
    if (ReadRecipe(RecipeText(recipe), again)) __builtin_trap();
    return 0;
}
