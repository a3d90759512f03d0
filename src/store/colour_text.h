// SPDX-License-Identifier: GPL-3.0-or-later
// Colour texts as the settings store keeps them: a colour identifier such as "clBlack", or a
// 32-bit integer in decimal or hexadecimal ("-16777216", "$FF54300E", "0xFF54300E",
// "xFF54300E"). Texts that are neither are also read in the forms a user knows from elsewhere:
// "#RRGGBB", "#AARRGGBB" and SVG colour names ("red"). Hand-edited settings hold these texts, so
// a bad one must come back as "not a colour" rather than as some value.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

/// The 32-bit value of a colour text, or nullopt when the text is not a colour.
///
/// A text equal to one of the 52 colour identifiers, ignoring the case of A to Z only, gives the
/// identifier's value. Any other text is read as a 32-bit integer: optional leading spaces, an
/// optional sign, then decimal digits, or hexadecimal digits after "$", "0x" or a lone "x" (the
/// x and the digits in either case). Hexadecimal takes digits only while the value fits in 32
/// bits, so eight digits fill all of them and "$80000000" upwards are the negative numbers with
/// those bits; decimal must lie within the signed 32-bit range. A sign negates modulo 2^32.
/// No digit at all, or anything left over (a trailing space included), is not a colour.
///
/// A text that is neither an identifier nor an integer is then tried as "#RRGGBB" (opaque),
/// "#AARRGGBB", and as an SVG colour name in any letter case ("red" is $FFFF0000, "transparent"
/// is $00000000). The identifiers come first, so "clRed" keeps its own value.
std::optional<uint32_t> ColourFromText(const QString& text);

/// The text a colour value is kept as: "$" and eight upper-case hexadecimal digits, alpha first.
QString ColourText(uint32_t argb);
