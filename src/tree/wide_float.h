// SPDX-License-Identifier: GPL-3.0-or-later
// Binary floating-point values with a 128-bit significand, in integer arithmetic: what the own
// sines, cosines, arctangents and powers compute in before one final rounding to an extended
// value (64-bit significand) or a double (53 bits).
#pragma once

#include <cstdint>

#include "tree/extended.h"
#include "tree/wide_integer.h"

/// (-1)^negative x significand x 2^(exponent - 127). The significand's top bit is set, so a
/// value lies in [2^exponent, 2^(exponent + 1)); a zero significand is zero. The exponent has
/// room for any power of an extended value.
struct WideFloat {
    Wide significand;
    int64_t exponent = 0;
    bool negative = false;
};

/// The value v x 2^-fractionBits of a fixed-point number.
WideFloat FromFixed(Wide v, int fractionBits, bool negative = false);

/// |w| as a fixed-point number with `fractionBits` bits after the point, truncated; |w| must be
/// below 2^(128 - fractionBits).
Wide ToFixed(const WideFloat& w, int fractionBits);

/// a x b, the significand truncated: below 2^-126 relative error.
WideFloat Multiply(const WideFloat& a, const WideFloat& b);

/// 1 / a for a non-zero a: below 2^-122 relative error.
WideFloat Reciprocal(const WideFloat& a);

/// A finite non-zero extended value, exactly.
WideFloat FromExtendedBits(ExtendedBits x);

/// A finite non-zero double, exactly.
WideFloat FromDoubleBits(uint64_t x);

/// w rounded once to the extended format, to nearest with halves to even: subnormal, zero or
/// infinite where the exponent leaves the range.
ExtendedBits ToExtendedBits(const WideFloat& w);

/// w rounded once to a double, as ToExtendedBits does.
uint64_t ToDoubleBits(const WideFloat& w);
