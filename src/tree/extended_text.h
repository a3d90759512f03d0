// SPDX-License-Identifier: GPL-3.0-or-later
// Extended values as decimal text and back, exactly as the GNU C library writes them with
// "%.21Lg" and reads them with strtold, but worked out from the bits with whole-number
// arithmetic, so that a recipe's GR reads and writes the same on every machine, whatever its
// long double is, and whatever the locale says a decimal point looks like.
#pragma once

#include <string>

#include "tree/extended.h"

/// The text "%.21Lg" gives: 21 significant digits, the decimal digits rounded from the exact
/// value with halves to even, trailing zeros dropped, an exponent (e-05, e+23) below 1e-4 and
/// from 1e21 on; "inf", "nan", and a minus sign before them and before zeros that have one.
std::string ExtendedText(ExtendedBits x);
inline std::string ExtendedText(Extended x) { return ExtendedText(BitsOf(x)); }

/// What strtold makes of the start of text, correctly rounded: leading white space, a sign,
/// decimal digits with a point and an exponent, hexadecimal digits ("0x1.8p3"), "inf",
/// "infinity" and "nan" with an optional "(chars)". *end is where the reading stopped; text
/// itself when nothing was read (and the value is 0).
ExtendedBits ReadExtendedBits(const char* text, const char** end);
inline Extended ReadExtended(const char* text, const char** end) {
    return ExtendedFromBits(ReadExtendedBits(text, end));
}
