// SPDX-License-Identifier: GPL-3.0-or-later
// What the drawing targets share: a tree from fuzzed bytes. The first sixteen bytes are numbers
// for the target (a scale, a wind, a phase); the rest is a recipe text, read as a picture's
// recipe is read. Trees whose pass would take long, or whose picture is large, are passed over:
// the targets look at what is done with a picture, and the engine has a target of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "render/pass_cost.h"
#include "render/pass_picture.h"
#include "tree/pass_recipe.h"
#include "tree/recipe_text.h"

struct FuzzedTree {
    uint8_t numbers[16];
    PassRecipe recipe;
    PassPicture picture;

    /// A double of the numbers' bytes from `at`, as they lie.
    double Number(size_t at) const {
        double x;
        std::memcpy(&x, numbers + at, sizeof x);
        return x;
    }
};

/// The tree the bytes give, drawn; nullopt when they give none worth drawing.
inline std::optional<FuzzedTree> TreeOf(const uint8_t* data, size_t size) {
    if (size < 16) return std::nullopt;
    FuzzedTree tree;
    std::memcpy(tree.numbers, data, 16);
    const std::string_view text(reinterpret_cast<const char*>(data) + 16, size - 16);
    if (ReadRecipe(text, tree.recipe)) return std::nullopt;
    const PixelSize picture =
        PictureSizeForWindow({tree.recipe.window.width, tree.recipe.window.height});
    if (picture.width > 1024 || picture.height > 1024 || PassCost(tree.recipe) > 200000)
        return std::nullopt;
    PictureRecorder recorder;
    DrawPass(tree.recipe, recorder);
    tree.picture = recorder.TakePicture();
    if (tree.picture.operations.size() > 20000) return std::nullopt;
    return tree;
}
