// SPDX-License-Identifier: GPL-3.0-or-later
// A recipe as text, to travel inside the pictures it made: one "key=value" per line after a
// line naming the format and its version, readable and editable by hand.
//
//   Sylvanor-Recipe 1
//   TW=20
//   ...                 the fifteen tree parameters, named as the members are
//   LeafSize=3
//   DrawRange=5
//   TrColor=$FF54300E   the fourteen colours as the settings store writes them
//   ...
//   Window=800x600      the main window's outer size
//   Image=800x402       the image control's size (it bounds where branches still grow)
//   State=3735928559    the generator's state when the pass began
//   Fill=$FFFFFFFF      the canvas's fill colour when the pass began
//   Background=$00000000  what the picture was shown on, only when it was not the white
//                       the pass clears to
//
// Every value reads back as exactly what was written: GR with all the digits of its extended
// precision, the image size as the same 32-bit floats.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tree/pass_recipe.h"
#include "tree/recipe_problem.h"

/// The version this program writes and reads.
constexpr int kRecipeVersion = 1;

/// The first line of every recipe text, before the version number.
constexpr char kRecipeHeading[] = "Sylvanor-Recipe";

/// The recipe as text, lines ending in "\n".
std::string RecipeText(const PassRecipe& recipe);

/// Reads a recipe text. Nothing is changed unless it is whole and sound: every key present
/// once (Background at most once), no unknown key, every value of its kind and within range
/// (integers of 32 bits, GR a finite number, the picture at least 1 x 1 and at most 16384 x 16384
/// pixels). Lines may end in "\r\n"; blank lines and lines starting with "#" are skipped. Returns
/// nullopt on success, otherwise what was wrong, as a kind and its details naming the line or
/// key (RecipeProblemInEnglish words it).
std::optional<RecipeProblem> ReadRecipe(std::string_view text, PassRecipe& recipe);

/// The largest picture side a recipe may ask for: a larger one would need gigabytes.
constexpr int kLargestRecipeSide = 16384;
