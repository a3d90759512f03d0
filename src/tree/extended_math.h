// SPDX-License-Identifier: GPL-3.0-or-later
// Powers, sines, cosines and arctangents of the extended-precision geometry, the same bits on
// every machine, from the engine's own code: no C library function and no instruction of the
// x87 beyond its basic arithmetic.
//
// Sine and cosine are the C library's sincosl to the bit (tree/library_sincos.*), because a
// tree can hang on their last bit. The arctangent and large powers cannot be the library's:
// on x86-64 it takes them from the x87's FPATAN and F2XM1, which are not correctly rounded and
// differ from one processor to another; here they are correctly rounded (tree/trig_kernels.*).
//
// Sine, cosine and arctangent are still the engine's costliest operations, and trees repeat many
// of their angles, in one pass and from one pass to the next; so each thread keeps a small table
// of the values it has worked out, keyed on the argument's exact bits.
#pragma once

#include <cstdint>

#include "tree/extended.h"

/// pi to the full precision of the extended type; pi / 2 is 1.5707963267948966193.
constexpr Extended kPi = ExtendedFromBits({0xC90FDAA22168C235u, 0x4000});
constexpr Extended kHalfPi = ExtendedFromBits({0xC90FDAA22168C235u, 0x3FFF});

/// base^exponent; an exponent of 0 gives 1 whatever the base. Exponents from -3 to 3 are
/// squared and multiplied in extended arithmetic (1/base first for a negative one), as the
/// x87 has always done them; larger ones are correctly rounded (within half an ulp plus
/// 2^-45 ulp), with the results of IEEE 754's pow for zeros, infinities and NaNs.
Extended Power(Extended base, int32_t exponent);

struct SineAndCosine {
    Extended sin;
    Extended cos;
};

/// sin x and cos x as the C library's sincosl gives them, to the bit: within 2 ulps of the
/// exact values (1.44 at worst in a million arguments). sin(+-0) is +-0; an infinity gives the
/// x87's "real indefinite" NaN, a NaN itself made quiet.
SineAndCosine SinCos(Extended x);
inline Extended Sin(Extended x) { return SinCos(x).sin; }
inline Extended Cos(Extended x) { return SinCos(x).cos; }

/// The angle of the point (x, y) from the positive x axis, in [-pi, pi], within half an ulp
/// plus 2^-45 ulp; zeros, infinities and NaNs as the x87's FPATAN gives them (IEEE 754's
/// atan2).
Extended ArcTan2(Extended y, Extended x);
