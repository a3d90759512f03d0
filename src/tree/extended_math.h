// SPDX-License-Identifier: GPL-3.0-or-later
// Constants and helpers of the extended-precision geometry.
//
// Sine, cosine and arctangent on long double are the engine's costliest operations (the C
// library reduces every argument above pi/4 in software). Trees repeat many of their angles, in
// one pass and from one pass to the next, so each thread keeps a small table of the values it
// has worked out, keyed on the argument's exact bits: a value from the table is the very value
// the library gives, so nothing drawn changes.
#pragma once

#include "tree/extended.h"

/// pi to the full precision of the extended type (3.14159265358979323851), and pi / 2.
constexpr Extended kPi = ExtendedFromBits({0xC90FDAA22168C235u, 0x4000});
constexpr Extended kHalfPi = ExtendedFromBits({0xC90FDAA22168C235u, 0x3FFF});

/// base^exponent; an exponent of 0 gives 1 whatever the base.
Extended Power(Extended base, Extended exponent);

struct SineAndCosine {
    Extended sin;
    Extended cos;
};

/// sinl(x) and cosl(x), bit for bit.
SineAndCosine SinCos(Extended x);
inline Extended Sin(Extended x) { return SinCos(x).sin; }
inline Extended Cos(Extended x) { return SinCos(x).cos; }

/// atan2l(y, x), bit for bit.
Extended ArcTan2(Extended y, Extended x);
