// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's number: IEEE 754 double-extended as the x87 computes it at 64-bit precision,
// 64-bit significand with an explicit integer bit, 15-bit exponent, rounding to nearest with
// halves to even.
//
// On x86-64 `Extended` is long double itself and the processor computes it. Elsewhere, and on
// any machine built with SYLVANOR_PORTABLE_MATH, it is `SoftExtended`: the same operations
// carried out in integer arithmetic, bit for bit the processor's results, so that a recipe
// draws the same tree on every machine. This file pair is the only place that knows how
// extended arithmetic is done; the rest of the engine writes plain expressions on `Extended`.
#pragma once

#include <cfloat>
#include <cstdint>

/// The 80 bits of an extended value, as the x87 lays them out: the 64-bit significand with its
/// integer bit on top, then the sign bit and the 15-bit biased exponent.
struct ExtendedBits {
    uint64_t significand;
    uint16_t signExponent;
};

constexpr bool operator==(ExtendedBits a, ExtendedBits b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}
constexpr bool operator!=(ExtendedBits a, ExtendedBits b) { return !(a == b); }

#if defined(SYLVANOR_PORTABLE_MATH) || !(defined(__x86_64__) || defined(__i386__)) || \
    LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#define SYLVANOR_SOFT_EXTENDED 1
#else
#define SYLVANOR_SOFT_EXTENDED 0
#endif

#if SYLVANOR_SOFT_EXTENDED
#error "the software extended type is not written yet"
#else

using Extended = long double;

namespace extended_detail {
/// long double as it lies in memory: the 80 bits, then padding up to its size.
struct LongDoubleLayout {
    uint64_t significand;
    uint16_t signExponent;
    unsigned char padding[sizeof(long double) - 10];
};
}  // namespace extended_detail

constexpr ExtendedBits BitsOf(long double x) {
    const auto m = __builtin_bit_cast(extended_detail::LongDoubleLayout, x);
    return {m.significand, m.signExponent};
}

constexpr long double ExtendedFromBits(ExtendedBits b) {
    return __builtin_bit_cast(long double,
                              extended_detail::LongDoubleLayout{b.significand, b.signExponent, {}});
}

#endif
