// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's tests write hard constants as long double literals (1e4000, the neighbours of a
// multiple of pi) and compare with the C library's long double functions; these carry values
// between long double and Extended in every build. On x86-64 the two share their 80 bits;
// where long double is wider (arm64's quad) its value is cut to 64 significant bits, which is
// exact for every constant the tests write.
#pragma once

#include <cmath>
#include <cstdint>

#include "tree/extended.h"

inline Extended FromLongDouble(long double x) {
#if SYLVANOR_X87_LONG_DOUBLE
    return ExtendedFromBits(BitsOf<long double>(x));
#else
    const uint16_t sign = std::signbit(x) ? 0x8000 : 0;
    if (std::isnan(x)) return ExtendedFromBits({0xC000000000000000u, uint16_t(sign | 0x7FFF)});
    if (std::isinf(x)) return ExtendedFromBits({0x8000000000000000u, uint16_t(sign | 0x7FFF)});
    if (x == 0) return ExtendedFromBits({0, sign});
    int exponent;
    const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
    int32_t biased = exponent - 1 + 16383;
    int shift = 64;
    if (biased < 1) {  // below the normal range: fewer significant bits
        shift -= 1 - biased;
        biased = 0;
    }
    const auto significand = static_cast<uint64_t>(std::ldexp(fraction, shift));
    return ExtendedFromBits({significand, static_cast<uint16_t>(sign | biased)});
#endif
}

inline long double ToLongDouble(Extended x) {
#if SYLVANOR_X87_LONG_DOUBLE
    return LongDoubleFromBits(BitsOf(x));
#else
    const ExtendedBits b = BitsOf(x);
    const int32_t biased = b.signExponent & 0x7FFF;
    long double v;
    if (biased == 0x7FFF) {
        v = b.significand << 1 ? NAN : INFINITY;
    } else {
        v = std::ldexp(static_cast<long double>(b.significand),
                       (biased == 0 ? 1 : biased) - 16383 - 63);
    }
    return b.signExponent & 0x8000 ? -v : v;
#endif
}

/// A long double literal as an Extended: 0.85_x is 0.85L on x86-64, in both builds.
inline Extended operator""_x(long double x) { return FromLongDouble(x); }
