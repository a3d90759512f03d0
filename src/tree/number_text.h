// SPDX-License-Identifier: GPL-3.0-or-later
// Floats as the texts a recipe and an SVG hold: the shortest text that reads back as the same
// value, and the strict reading of one. Here rather than at each use so that a build whose
// standard library lacks floating-point std::to_chars and std::from_chars (the page's core,
// web/core/number_text.cc) gives the same texts from another implementation.
#pragma once

#include <string>
#include <string_view>

/// The shortest text that reads back as the same float, as std::to_chars writes it: fixed or
/// scientific notation, whichever is shorter ("400.5", "-3", "1e+30").
std::string ShortestFloatText(float value);

/// The same for a double.
std::string ShortestDoubleText(double value);

/// Reads the whole text as std::from_chars reads a float (no leading blank or plus sign, no
/// hexadecimal), rounded to the nearest float. False when the text is not a number through to
/// its end or is out of the float's range.
bool ReadFloatText(std::string_view text, float& value);
