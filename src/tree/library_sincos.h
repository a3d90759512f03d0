// SPDX-License-Identifier: GPL-3.0-or-later
// Sine and cosine of extended values exactly as the GNU C library's sincosl computes them on
// x86-64, which drew every tree so far: its reduction modulo pi/2 (2/pi in 24-bit pieces,
// summed into two doubles) and its kernels (tables at 0.1484375 + j/128 and polynomials),
// carried out step for step in the engine's own arithmetic: the reduction in integers, the
// kernels in Extended operations. The same bits as the library on x86-64, and on every other
// machine the same bits as there.
//
// Why not correctly rounded sines: a tree can hang on their last bit. A middle branch that
// goes on in its parent's direction ends at Round(cos(atan2(dy, dx)) x len x BL/100 ...), whose
// exact value is a multiple of a half whenever dx x BL x CBL is; which way it rounds is decided
// by the last bits of the sine and cosine, and the library's are not always the correctly
// rounded ones (about 2.5 % of arguments differ by an ulp).
#pragma once

#include "tree/extended.h"

struct LibrarySineAndCosine {
    Extended sin;
    Extended cos;
};

/// sinl(x) and cosl(x) of the C library, bit for bit, for every x; an encoding the x87 refuses
/// as an operand (an exponent without the integer bit) gives the x87's "real indefinite" NaN.
LibrarySineAndCosine LibrarySinCos(Extended x);
