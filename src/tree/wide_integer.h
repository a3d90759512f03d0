// SPDX-License-Identifier: GPL-3.0-or-later
// Unsigned 128-bit integers for the own sines, cosines and arctangents: two 64-bit words and
// the few operations the kernels need. Where the compiler has `unsigned __int128` the products
// and quotients use it; elsewhere (32-bit WebAssembly) they are put together from 32-bit
// halves, with the same results.
#pragma once

#include <cstdint>

struct Wide {
    uint64_t hi = 0;
    uint64_t lo = 0;
};

constexpr bool operator==(Wide a, Wide b) { return a.hi == b.hi && a.lo == b.lo; }
constexpr bool operator!=(Wide a, Wide b) { return !(a == b); }
constexpr bool operator<(Wide a, Wide b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
constexpr bool operator>=(Wide a, Wide b) { return !(a < b); }

/// a + b modulo 2^128.
constexpr Wide operator+(Wide a, Wide b) {
    const uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo), lo};
}

constexpr Wide operator|(Wide a, Wide b) { return {a.hi | b.hi, a.lo | b.lo}; }

/// a - b modulo 2^128.
constexpr Wide operator-(Wide a, Wide b) { return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo}; }

constexpr Wide operator>>(Wide a, int n) {
    if (n <= 0) return a;
    if (n >= 128) return {};
    if (n >= 64) return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

constexpr Wide operator<<(Wide a, int n) {
    if (n <= 0) return a;
    if (n >= 128) return {};
    if (n >= 64) return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

/// The number of leading zero bits; 128 for zero.
constexpr int LeadingZeros(Wide a) {
    if (a.hi) return __builtin_clzll(a.hi);
    if (a.lo) return 64 + __builtin_clzll(a.lo);
    return 128;
}

/// The full product of two 64-bit words, from 32-bit halves.
constexpr Wide MultiplyByHalves(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

/// The full product of two 64-bit words.
constexpr Wide Multiply(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
    return MultiplyByHalves(a, b);
#endif
}

/// floor(a * b / 2^128): the upper half of the 256-bit product, exactly.
constexpr Wide MultiplyHigh(Wide a, Wide b) {
    const Wide ll = Multiply(a.lo, b.lo), lh = Multiply(a.lo, b.hi), hl = Multiply(a.hi, b.lo),
               hh = Multiply(a.hi, b.hi);
    // The middle column: the high word of the low product and the low words of the crosses.
    const Wide middle = Wide{0, ll.hi} + Wide{0, lh.lo} + Wide{0, hl.lo};
    return hh + Wide{0, lh.hi} + Wide{0, hl.hi} + Wide{0, middle.hi};
}

/// floor(a * b / 2^64) for a 128-bit a and a 64-bit b; the product must fit 192 bits, so the
/// result is exact.
constexpr Wide MultiplyHigh(Wide a, uint64_t b) {
    const Wide l = Multiply(a.lo, b), h = Multiply(a.hi, b);
    return h + Wide{0, l.hi};
}

struct Quotient {
    uint64_t quotient;
    uint64_t remainder;
};

/// n / d for a divisor with its top bit set and n.hi < d (so the quotient fits a word), from
/// 32-bit halves: two steps of schoolbook division, each estimating a half-word of the
/// quotient from the divisor's top half and correcting it at most twice.
constexpr Quotient DivideByHalves(Wide n, uint64_t d) {
    const uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    uint64_t digits[2] = {};
    uint64_t rest = n.hi;
    for (int step = 0; step < 2; ++step) {
        const uint64_t next = step == 0 ? n.lo >> 32 : n.lo & 0xFFFFFFFFu;
        // rest < d, so the half-word quotient of (rest * 2^32 + next) / d is below 2^32.
        uint64_t q = rest / d1;
        uint64_t r = rest - q * d1;
        while (q >> 32 || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >> 32) break;
        }
        // (rest * 2^32 + next) - q * d, which lies in [0, d).
        rest = ((rest << 32) | next) - q * d;
        digits[step] = q;
    }
    return {(digits[0] << 32) | digits[1], rest};
}

/// n / d for a divisor with its top bit set and n.hi < d.
constexpr Quotient Divide(Wide n, uint64_t d) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 wide = (static_cast<unsigned __int128>(n.hi) << 64) | n.lo;
    const auto q = static_cast<uint64_t>(wide / d);
    return {q, n.lo - q * d};
#else
    return DivideByHalves(n, d);
#endif
}
