// SPDX-License-Identifier: GPL-3.0-or-later
// Constants and helpers of the extended-precision geometry.
//
// Sine, cosine and arctangent on long double are the engine's costliest operations (the C
// library reduces every argument above pi/4 in software). Trees repeat many of their angles, in
// one pass and from one pass to the next, so each thread keeps a small table of the values it
// has worked out, keyed on the argument's exact bits: a value from the table is the very value
// the library gives, so nothing drawn changes.
#pragma once

#include <cmath>

/// pi to the full precision of long double; pi / 2 is 1.5707963267948966193.
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kHalfPi = kPi / 2;

/// base^exponent; an exponent of 0 gives 1 whatever the base.
inline long double Power(long double base, long double exponent) {
    return exponent == 0 ? 1.0L : std::pow(base, exponent);
}

struct SineAndCosine {
    long double sin;
    long double cos;
};

/// sinl(x) and cosl(x), bit for bit.
SineAndCosine SinCos(long double x);
inline long double Sin(long double x) { return SinCos(x).sin; }
inline long double Cos(long double x) { return SinCos(x).cos; }

/// atan2l(y, x), bit for bit.
long double ArcTan2(long double y, long double x);
