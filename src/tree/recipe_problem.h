// SPDX-License-Identifier: GPL-3.0-or-later
// What is wrong with a recipe text, as a kind and its details (the line, the key, the value),
// so that the window can word it in its own language. RecipeProblemInEnglish is the wording of
// the command-line renderer.
#pragma once

#include <cstdint>
#include <string>

enum class RecipeProblemKind {
    Empty,           ///< no line at all
    NotARecipe,      ///< the first line is not the recipe heading
    NoVersion,       ///< line: the heading's version is missing or not a number
    UnknownVersion,  ///< version: a version this program does not read
    NotKeyValue,     ///< line, text: a line that is not KEY=VALUE
    UnknownKey,      ///< line, key
    KeyTwice,        ///< line, key
    BadValue,        ///< line, key, text (the value); reason: what it is not, in English
    Missing,         ///< key: never given (the recipe may be cut short)
};

struct RecipeProblem {
    RecipeProblemKind kind = RecipeProblemKind::Empty;
    int line = 0;  ///< counting from 1; 0 for the text as a whole
    std::string key;
    std::string text;
    int64_t version = 0;
    /// BadValue only: what the value is not, for the English wording ("is not 0 or 1").
    std::string reason;
};

/// "line 3: TW: "x" is not a whole number from -2147483648 to 2147483647".
std::string RecipeProblemInEnglish(const RecipeProblem& problem);
