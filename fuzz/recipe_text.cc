// SPDX-License-Identifier: GPL-3.0-or-later
// Recipe texts on any bytes, as a hand-edited or damaged picture may hold them. A text that is
// refused changes nothing; a text that is read, written again and read again gives the same
// text, so a recipe survives every trip through a picture.
#include "tree/recipe_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::string untouched = RecipeText(PassRecipe{});
    PassRecipe recipe;
    if (ReadRecipe(text, recipe)) {
        if (RecipeText(recipe) != untouched) __builtin_trap();
        return 0;
    }
    const std::string written = RecipeText(recipe);
    PassRecipe again;
    if (ReadRecipe(written, again) || RecipeText(again) != written) __builtin_trap();
    return 0;
}
