// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding of extended-precision values as the geometry needs it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// The nearest integer to x, halves to the even neighbour (Round(8.5) = 8, Round(25.5) = 26).
/// A value that is not a number or does not fit gives INT64_MIN, the processor's
/// "integer indefinite", instead of undefined behaviour.
inline int64_t Round(long double x) {
#if defined(__x86_64__) || defined(__i386__)
    // One x87 store rounds in the current mode, which the program never changes from the
    // default (halves to even), and stores the integer indefinite for what does not fit.
    int64_t r;
    __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
    return r;
#else
    const long double r = std::rintl(x);
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(r);
#endif
}
