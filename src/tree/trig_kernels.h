// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine, arctangent and integer powers worked out to about 120 bits in integer
// arithmetic, for one final rounding to an extended value or a double. The same bits on every
// machine: no floating-point operation of the host is used.
//
// Error bounds, relative to the exact value, before the final rounding (tests/tree check them
// against MPFR): sine and cosine below 2^-112, arctangent below 2^-110, powers below
// 2^-(118 - 2 log2 |n|). A result rounded from them is within half an ulp plus 2^-45 ulp of the
// exact value (2^-56 ulp for doubles): the correctly rounded value unless the exact one lies
// that close to a halfway point.
//
// The argument of a sine or cosine is reduced modulo pi/2 exactly for every extended or double
// value (Payne and Hanek's method, with enough bits of 2/pi for the closest approach of any such
// value to a multiple of pi/2). Constants and tables come from scripts/trig_tables.py.
#pragma once

#include <cstdint>

#include "tree/wide_float.h"

struct WideSineAndCosine {
    WideFloat sin;
    WideFloat cos;
};

/// sin x and cos x of a finite non-zero x with at most 64 significant bits.
WideSineAndCosine SinCosKernel(const WideFloat& x);

/// The angle of the point (x, y) from the positive x axis, in (-pi, pi], for finite non-zero x
/// and y.
WideFloat ArcTan2Kernel(const WideFloat& y, const WideFloat& x);

/// acos x for a non-zero x with at most 64 significant bits, -1 < x < 1.
WideFloat ArcCosKernel(const WideFloat& x);

/// x^n for a finite non-zero x and n != 0, by squaring and multiplying to 128 bits.
WideFloat PowerKernel(const WideFloat& x, int32_t n);
